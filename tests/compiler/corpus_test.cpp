// Runs every program of tests/programs through `vorn run --debug` and compares its standard error with the
// .expected file beside it. Programs start and end with RuntimeStats: the counts must come back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_process.h"

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stems of every .vb file in the programs folder, sorted so that the test order and the test
// names are the same on every run.
std::vector<std::string> programs() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(VORN_PROGRAMS_DIR))
        if (entry.path().extension() == ".vb") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The lines of text that start with prefix, in order.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

class CorpusProgram : public testing::TestWithParam<std::string> {};

TEST_P(CorpusProgram, RunsWithExpectedOutputAndNoLeak) {
    std::filesystem::path dir = VORN_PROGRAMS_DIR;
    std::filesystem::path source = dir / (GetParam() + ".vb");
    std::string program = readText(source);
    // A program that contains the text "; expect exit 1" anywhere must exit with status 1; every
    // other program must exit with 0.
    int expectedStatus = program.find("; expect exit 1") != std::string::npos ? 1 : 0;

    ProcessResult result = runProcess({std::string(VORN_BIN_DIR) + "/vorn", "run", "--debug", source.string()});
    std::string err = result.err;
    std::string prefix = dir.string() + "/";
    // Removes every occurrence of the folder prefix, so paths in messages read as bare file names
    // and the .expected files do not depend on where the folder lies.
    for (size_t at; (at = err.find(prefix)) != std::string::npos;) err.erase(at, prefix.size());

    EXPECT_EQ(result.status, expectedStatus);
    EXPECT_EQ(err, readText(dir / (GetParam() + ".expected")));
    // For a normal exit, the first and last line of each counter must be equal, so what is live at
    // the end matches the start. Runs that exit with 1 skip this check.
    for (const char* counter : {"Active strings :", "Active objects :", "Unreleased objs:"}) {
        std::vector<std::string> counts = linesStarting(err, counter);
        if (expectedStatus == 0) {
            ASSERT_GE(counts.size(), 2u) << "a program that ends normally prints RuntimeStats first and last";
            EXPECT_EQ(counts.front(), counts.back()) << counter;
        }
    }
}

// Each instance is named after its program's stem, so stems must be usable as gtest parameter
// names.
INSTANTIATE_TEST_SUITE_P(Programs, CorpusProgram, testing::ValuesIn(programs()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
