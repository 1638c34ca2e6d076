// The vorn subcommands as a user runs them: exit statuses, what is written, and a built executable that
// runs on its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "compiler/module_image.h"
#include "support/run_process.h"
#include "support/sanitizer_build.h"

namespace {

// VORN_BIN_DIR is the folder that holds the vorn tool under test.
const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";

bool exists(const std::string& path) {
    struct stat info;
    // A path exists when stat succeeds on it.
    return stat(path.c_str(), &info) == 0;
}

// A built executable ends with the status vorn run gives.
TEST(VornTool, RunExitStatusTellsHowTheProgramEnded) {
    std::string dir = makeTempDir();
    struct Case {
        const char* source;
        int status;
    } cases[] = {
        {"x = 1\n", 0},
        {"End\nRuntimeError \"never\"\n", 0},
        {"RuntimeError \"boom\"\n", 1},
        {"z = 0\nx = 1 / z\n", 1},
        {"x = \n", 2},
    };
    for (const Case& c : cases) {
        std::string path = writeProgram(dir, "p.vb", c.source);
        // The empty mode is the default run; both modes must give the same status.
        for (const char* mode : {"", "--release"}) {
            std::vector<std::string> argv = {vorn, "run"};
            if (*mode) argv.push_back(mode);
            argv.push_back(path);
            EXPECT_EQ(runProcess(argv).status, c.status) << c.source << mode;
        }
        // A program that does not compile has nothing to build.
        if (c.status == 2) continue;
        ASSERT_EQ(runProcess({vorn, "build", path, "-o", dir + "/p"}).status, 0);
        EXPECT_EQ(runProcess({dir + "/p"}).status, c.status) << c.source << " built";
    }
}

// Checks are on unless --release turns them off: an index outside the array is an error only with them.
TEST(VornTool, RunChecksUnlessReleaseIsAsked) {
    std::string dir = makeTempDir();
    std::string path = writeProgram(dir, "bounds.vb", "Dim a(3)\ni = 5\nx = a(i)\n");
    for (const std::vector<std::string>& argv : {std::vector<std::string>{vorn, "run", path},
                                                  std::vector<std::string>{vorn, "run", "--debug", path}}) {
        ProcessResult checked = runProcess(argv);
        EXPECT_EQ(checked.status, 1);
        // The runtime message gives the path and line, without a column.
        EXPECT_NE(checked.err.find(path + ":3: Array index out of bounds"), std::string::npos) << checked.err;
    }
    // With checks off, the same out-of-bounds read ends with status 0.
    EXPECT_EQ(runProcess({vorn, "run", "--release", path}).status, 0);
}

TEST(VornTool, RunPassesArgumentsAndReportsErrorsOnStandardError) {
    std::string dir = makeTempDir();
    std::string path = writeProgram(dir, "args.vb", "RuntimeError \"args: \" + CommandLine()\n");
    ProcessResult plain = runProcess({vorn, "run", path, "one", "two"});
    EXPECT_EQ(plain.status, 1);
    // CommandLine() joins the arguments after the program path with a space.
    EXPECT_NE(plain.err.find("args: one two"), std::string::npos) << plain.err;
    ProcessResult debug = runProcess({vorn, "run", "--debug", path, "one"});
    // With --debug the message is prefixed with path:line.
    EXPECT_NE(debug.err.find(path + ":1: args: one"), std::string::npos) << debug.err;
}

TEST(VornTool, RunawayRecursionIsReportedWithAShortCallChain) {
    std::string dir = makeTempDir();
    // down never stops calling itself.
    std::string path = writeProgram(dir, "deep.vb", "x = down(1)\nFunction down(n)\n    Return down(n + 1) + 1\nEnd Function\n");
    ProcessResult result = runProcess({vorn, "run", "--debug", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind(path + ":3: Stack overflow!\n", 0), 0u) << result.err.substr(0, 200);
    EXPECT_NE(result.err.find("more calls"), std::string::npos);
    EXPECT_NE(result.err.find("in <main> (" + path + ":1)"), std::string::npos);
    // The call chain is cut short (the "more calls" line), so the whole report stays under 30
    // lines.
    EXPECT_LT(std::count(result.err.begin(), result.err.end(), '\n'), 30);
}

TEST(VornTool, CompileWritesAnImageOnlyWithoutErrors) {
    std::string dir = makeTempDir();
    std::string image = dir + "/out.img";
    // Wend without While is a compile error: status 2, and the image file must not be created.
    ProcessResult bad = runProcess({vorn, "compile", writeProgram(dir, "bad.vb", "Wend\n"), "-o", image});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.vb:1:1: error: 'Wend' without 'While'"), std::string::npos) << bad.err;
    EXPECT_FALSE(exists(image));
    EXPECT_EQ(runProcess({vorn, "check", dir + "/bad.vb"}).status, 2);

    ProcessResult good = runProcess({vorn, "compile", writeProgram(dir, "good.vb", "x = 1\n"), "-o", image});
    EXPECT_EQ(good.status, 0) << good.err;
    std::ifstream file(image, std::ios::binary);
    // The whole image file is read into bytes, which must parse as a module image.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    vorn::ModuleImage parsed;
    EXPECT_TRUE(vorn::ModuleImage::parse(bytes, parsed));
    EXPECT_EQ(runProcess({vorn, "check", dir + "/good.vb"}).status, 0);
}

TEST(VornTool, ASourceTooLargeForMemoryIsACompileError) {
    // The test is skipped under AddressSanitizer, with the reason given in hugeRequestSkip.
    if (underAddressSanitizer()) GTEST_SKIP() << hugeRequestSkip;
    std::string dir = makeTempDir();
    std::string line;
    // Each "x=1:" is four tokens. 1000 per line and 2500 lines give 2.5 million statements, or ten
    // million tokens.
    for (int i = 0; i < 1000; ++i) line += "x=1:";
    std::string text;
    for (int i = 0; i < 2500; ++i) text += line + "\n";
    std::string path = writeProgram(dir, "huge.vb", text);
    // Ten million tokens do not fit in the 400 MB of address space the compiler is given here.
    ProcessResult result = runProcess({"/bin/sh", "-c", "ulimit -v 400000 && exec \"$0\" check \"$1\"", vorn, path});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(path + ":0:0: error: the program is too large to compile"), std::string::npos) << result.err;
}

TEST(VornTool, BuildMakesAnExecutableThatRunsOnItsOwn) {
    std::string dir = makeTempDir();
    std::string exe = dir + "/game";
    // The program raises a runtime error only when its argument is "go".
    std::string source = writeProgram(dir, "game.vb",
                                      "Function shout$(s$)\nReturn Upper(s) + \"!\"\nEnd Function\n"
                                      "If CommandLine() = \"go\" Then RuntimeError shout(\"built\")\n");
    ProcessResult built = runProcess({vorn, "build", source, "-o", exe});
    ASSERT_EQ(built.status, 0) << built.err;
    // Without arguments, the built program ends with status 0 and writes nothing to standard
    // error.
    ProcessResult quiet = runProcess({exe});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    ProcessResult loud = runProcess({exe, "go"});
    EXPECT_EQ(loud.status, 1);  // a runtime error ended it
    // Upper turns "built" into "BUILT", and shout adds the '!'.
    EXPECT_NE(loud.err.find("BUILT!"), std::string::npos) << loud.err;
}

TEST(VornTool, HelpListsTheCommandsAndShowsOne) {
    ProcessResult list = runProcess({vorn, "help"});
    EXPECT_EQ(list.status, 0);
    // The help list shows each group's title and module, then its commands indented by two spaces.
    EXPECT_NE(list.out.find("Images (graphics)\n  LoadImage  LoadAnimImage"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Keyboard, mouse and joysticks (input)\n  KeyDown"), std::string::npos);

    // Lookup ignores case: "drawimage" finds DrawImage. The entry starts with its group and
    // module, then the signature.
    ProcessResult entry = runProcess({vorn, "help", "drawimage"});
    EXPECT_EQ(entry.status, 0);
    EXPECT_EQ(entry.out.rfind("DrawImage  (Images, module graphics)\n\n    DrawImage image, x, y [, frame = 0]\n", 0), 0u)
        << entry.out;
    EXPECT_NE(entry.out.find("Errors: "), std::string::npos);

    // Several words name one topic, here "key codes".
    ProcessResult topic = runProcess({vorn, "help", "key", "codes"});
    EXPECT_EQ(topic.status, 0);
    EXPECT_NE(topic.out.find("1     Escape"), std::string::npos) << topic.out;

    ProcessResult unknown = runProcess({vorn, "help", "DrawImag"});
    EXPECT_EQ(unknown.status, 1);
    // An unknown help name gives status 1, not 2, with a suggestion on standard error.
    EXPECT_EQ(unknown.err, "vorn: no command or topic 'DrawImag'; did you mean 'DrawImage'?\n");
}

TEST(VornTool, HelpAndVersionOptions) {
    ProcessResult help = runProcess({vorn, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: vorn run", 0), 0u);
    EXPECT_NE(help.out.find("vorn help [NAME]"), std::string::npos);
    ProcessResult version = runProcess({vorn, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vorn ", 0), 0u);
    // The version number must start right after "vorn ".
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.out[5]))) << version.out;
    // No subcommand, or an unknown one, is a usage error with status 2.
    EXPECT_EQ(runProcess({vorn}).status, 2);
    EXPECT_EQ(runProcess({vorn, "frobnicate"}).status, 2);
}

TEST(VornTool, AMissingProgramIsNamedPlainly) {
    std::string dir = makeTempDir();
    std::string missing = dir + "/nosuch.vb";
    // A folder given to check is reported the same way as a file that is not there. argv[2] is the
    // program path in every case.
    for (std::vector<std::string> argv : std::vector<std::vector<std::string>>{
             {vorn, "run", missing}, {vorn, "check", missing}, {vorn, "build", missing, "-o", dir + "/x"}, {vorn, "check", dir}}) {
        ProcessResult result = runProcess(argv);
        EXPECT_EQ(result.status, 2) << argv[1];
        EXPECT_EQ(result.err, "vorn: cannot open '" + argv[2] + "'\n") << argv[1];
    }
}

TEST(VornTool, WarningsArePrintedAndTheProgramStillRuns) {
    std::string dir = makeTempDir();
    std::string path = writeProgram(dir, "typo.vb", "score = 10\nRuntimeError \"score \" + scroe\n");
    ProcessResult check = runProcess({vorn, "check", path});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.err.rfind(path + ":2:25: warning: 'scroe' is read but never given a value, so it is always 0; did you mean "
                              "'score'?\n    RuntimeError \"score \" + scroe\n", 0),
              0u)
        << check.err;
    ProcessResult run = runProcess({vorn, "run", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("warning: 'scroe'"), std::string::npos);
    // "score 0" shows that the never-set scroe reads as 0.
    EXPECT_NE(run.err.find("score 0"), std::string::npos) << run.err;
}

// Without -o the executable is the source's name without .vb, beside it; a program started from another
// folder finds its files beside itself.
TEST(VornTool, BuildWithoutOutputWritesBesideTheSource) {
    std::string dir = makeTempDir();
    std::string source = writeProgram(dir, "Reader.vb", "f = ReadFile(\"notes.txt\")\nRuntimeError ReadLine(f)\n");
    writeProgram(dir, "notes.txt", "found beside\n");
    ProcessResult built = runProcess({vorn, "build", source});
    ASSERT_EQ(built.status, 0) << built.err;
    ASSERT_TRUE(exists(dir + "/Reader"));
    // The program is started from /, so finding notes.txt shows that its relative path is resolved
    // beside the executable rather than in the working folder.
    ProcessResult run = runProcess({"/bin/sh", "-c", "cd / && exec \"$0\"", dir + "/Reader"});
    EXPECT_NE(run.err.find("found beside"), std::string::npos) << run.err;

    // A source without .vb gives no name to build from, so the build fails with status 2.
    ProcessResult noExtension = runProcess({vorn, "build", writeProgram(dir, "plain", "x = 1\n")});
    EXPECT_EQ(noExtension.status, 2);
    EXPECT_NE(noExtension.err.find("name the executable with -o"), std::string::npos) << noExtension.err;
}

}  // namespace
