// Runtime errors and processor faults name their source line and the chain of calls in every kind of run:
// stand-alone executables with and without checks (also stripped), and `vorn run --release`.
#include <gtest/gtest.h>

#include <algorithm>

#include "startup/line_table.h"
#include "support/run_process.h"

namespace {

// VORN_BIN_DIR is supplied at build time, so the tests run the vorn binary from that folder.
const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";

// Each way of ending: CommandLine chooses it.
const char* const program =
    "Function inner(n)\n"                          // 1
    "    If n = 0 Then\n"                          // 2
    "        z = 0\n"                              // 3
    "        Return 10 / z\n"                      // 4
    "    EndIf\n"                                  // 5
    "    Return inner(n - 1)\n"                    // 6
    "End Function\n"                               // 7
    "Type Thing\n"                                 // 8
    "    Field value\n"                            // 9
    "End Type\n"                                   // 10
    "Select CommandLine()\n"                       // 11
    "Case \"fault\"\n"                             // 12
    "    x = inner(2)\n"                           // 13
    "Case \"error\"\n"                             // 14
    "    RuntimeError \"stopped here\"\n"          // 15
    "Case \"null\"\n"                              // 16
    "    t.Thing = Null\n"                         // 17
    "    t\\value = 1\n"                           // 18
    "Case \"inlined\"\n"                           // 19
    "    z = 0 : x = half(4) + 10 / z\n"           // 20
    "End Select\n"                                 // 21
    "Function half(n)\n"                           // 22
    "    If n < 0 Then Return 0\n"                 // 23
    "    Return n Shr 1\n"                         // 24
    "End Function\n";                              // 25

// One run of the program: the argument that CommandLine gives it, and the whole of stderr that it
// must produce.
struct Expected {
    const char* argument;
    std::string report;  // with FILE for the source's path
};

// Replaces every "FILE" with the source's full path, since the reports name the path as given to
// vorn.
std::string withFile(std::string text, const std::string& file) {
    for (size_t at; (at = text.find("FILE")) != std::string::npos;) text.replace(at, 4, file);
    return text;
}

class ErrorLines : public ::testing::Test {
protected:
    // Each test gets a fresh folder with the program written as ends.vb; other programs go next to
    // it through writeProgramText.
    void SetUp() override {
        dir_ = makeTempDir();
        source_ = writeProgramText("ends.vb", program);
    }
    std::string writeProgramText(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
        return path;
    }
    std::string dir_, source_;
};

// Without checks a null object is a memory access violation, found at its line all the same.
const Expected releaseEnds[] = {
    {"fault", "FILE:4: Integer divide by zero\n    in inner (FILE:4)\n    in inner (FILE:6)\n    in inner (FILE:6)\n"
              "    in <main> (FILE:13)\n"},
    {"error", "FILE:15: stopped here\n    in <main> (FILE:15)\n"},
    {"null", "FILE:18: Memory access violation\n    in <main> (FILE:18)\n"},
    // half's body is taken in place of its call: the division after it is still the caller's line.
    {"inlined", "FILE:20: Integer divide by zero\n    in <main> (FILE:20)\n"},
};

// `vorn build` without -o is expected to leave the executable next to the source as "ends".
TEST_F(ErrorLines, StandAloneExecutablesNameTheLineAlsoStripped) {
    std::string exe = dir_ + "/ends";
    ASSERT_EQ(runProcess({vorn, "build", source_}).status, 0);
    // The same executable is run before strip and again after strip has changed it in place, so
    // the line reports must not depend on the symbols strip removes.
    for (bool stripped : {false, true}) {
        if (stripped) {
            ASSERT_EQ(runProcess({"/usr/bin/strip", exe}).status, 0);
        }
        for (const Expected& e : releaseEnds) {
            ProcessResult run = runProcess({exe, e.argument});
            EXPECT_EQ(run.err, withFile(e.report, source_)) << e.argument << (stripped ? " stripped" : "");
        }
    }
}

TEST_F(ErrorLines, ReleaseRunsNameTheLine) {
    for (const Expected& e : releaseEnds) {
        ProcessResult run = runProcess({vorn, "run", "--release", source_, e.argument});
        // `vorn run` ends with status 1 after a runtime error.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, withFile(e.report, source_)) << e.argument;
    }
}

// With --debug, the null access is caught as "Object does not exist" instead of the memory access
// violation of releaseEnds.
TEST_F(ErrorLines, ChecksInAStandAloneExecutableNameTheLine) {
    std::string exe = dir_ + "/checked";
    ASSERT_EQ(runProcess({vorn, "build", "--debug", source_, "-o", exe}).status, 0);
    EXPECT_EQ(runProcess({exe, "null"}).err, withFile("FILE:18: Object does not exist\n    in <main> (FILE:18)\n", source_));
    std::string bounds = writeProgramText("bounds.vb", "Function at(i)\n    Dim a(3)\n    Return a(i)\nEnd Function\nx = at(9)\n");
    ASSERT_EQ(runProcess({vorn, "build", "--debug", bounds, "-o", exe}).status, 0);
    EXPECT_EQ(runProcess({exe}).err, withFile("FILE:3: Array index out of bounds\n    in at (FILE:3)\n    in <main> (FILE:5)\n", bounds));
}

// A runaway recursion is shown by its innermost and outermost calls.
TEST_F(ErrorLines, AStackOverflowShowsAShortenedChain) {
    // down never stops recursing, so only a stack overflow ends it.
    std::string deep = writeProgramText("deep.vb", "x = down(1)\nFunction down(n)\n    Return down(n + 1) + 1\nEnd Function\n");
    ProcessResult run = runProcess({vorn, "run", "--release", deep});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Stack overflow!\n    in down ("), std::string::npos) << run.err.substr(0, 300);
    EXPECT_NE(run.err.find(" more calls\n"), std::string::npos);
    EXPECT_NE(run.err.find("    in <main> (" + deep + ":1)\n"), std::string::npos);
    // The chain is cut to a few lines, with " more calls" standing for the rest.
    EXPECT_LT(std::count(run.err.begin(), run.err.end(), '\n'), 30);
}

TEST(LineTable, FindsLinesAndFunctionsAndRefusesDamagedBytes) {
    LineTable table;
    table.mark(0, "main.vb", 1);
    table.mark(10, "main.vb", 2);
    table.mark(10, "main.vb", 3);  // no code between: the later line wins
    table.mark(20, "lib.vb", 7);
    table.function(0, 20, "<main>");
    table.function(20, 30, "helper");
    std::optional<LineTable> read = LineTable::parse(table.serialize());
    ASSERT_TRUE(read);
    struct Case {
        uint32_t offset;
        const char* file;
        int line;
        const char* function;
    } cases[] = {{0, "main.vb", 1, "<main>"}, {9, "main.vb", 1, "<main>"}, {10, "main.vb", 3, "<main>"}, {25, "lib.vb", 7, "helper"}};
    for (const Case& c : cases) {
        LineTable::Place place = read->at(c.offset);
        ASSERT_TRUE(place.file && place.function) << c.offset;
        EXPECT_EQ(*place.file, c.file);
        EXPECT_EQ(place.line, c.line);
        EXPECT_EQ(*place.function, c.function);
    }
    // An empty table finds no file for any offset.
    EXPECT_FALSE(LineTable().at(5).file);

    std::vector<uint8_t> bytes = table.serialize();
    // Every shorter prefix is refused, the empty one included (cut 0).
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(LineTable::parse(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)))) << cut;
    std::vector<uint8_t> badFile = bytes;
    badFile[badFile.size() - 8] = 9;  // the last row's file index
    EXPECT_FALSE(LineTable::parse(badFile));
    // Four bytes and nothing after them are refused too.
    std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_FALSE(LineTable::parse(huge));
}

}  // namespace
