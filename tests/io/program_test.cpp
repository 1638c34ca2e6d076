// Files and banks as compiled programs use them: commands called from compiled code, with float results on
// the x87 stack and string arguments consumed, run by `vorn run --debug` in the case's folder.
#include <sstream>

#include "io_test_support.h"

using namespace io_test;

namespace {

class ProgramTest : public IoTest {
protected:
    // The lines the program logged with a leading "> ", and the run's other output for messages.
    std::vector<std::string> run(const std::string& source, std::string* output = nullptr) {
        std::ofstream("program.vb") << source;
        ProcessResult result = runProcess({std::string(VORN_BIN_DIR) + "/vorn", "run", "--debug", "program.vb"});
        std::vector<std::string> logged;
        std::istringstream lines(result.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("> ", 0) == 0) logged.push_back(line.substr(2));
        }
        if (output) *output = result.err;
        return logged;
    }
};

TEST_F(ProgramTest, WritesAndReadsBackEveryKindOfValue) {
    std::filesystem::create_directory("Saves");
    std::string source =
        "f = WriteFile(\"saves\\game.dat\")\n"
        "WriteInt f, -2 : WriteShort f, 70000 : WriteFloat f, 2.5 : WriteString f, \"hello\" : WriteLine f, \"end\"\n"
        "CloseFile f\n"
        "f = ReadFile(\"SAVES\\GAME.DAT\")\n"
        "DebugLog \"> \" + ReadInt(f) + \" \" + ReadShort(f) + \" \" + ReadFloat(f) + \" \" + ReadString(f)\n"
        "DebugLog \"> \" + ReadLine(f) + \" \" + Eof(f) + \" \" + FilePos(f)\n"
        "CloseFile f\n"
        "b = CreateBank(8)\n"
        "PokeFloat b, 0, 1.25 : PokeInt b, 4, -2\n"
        "DebugLog \"> \" + (PeekFloat(b, 0) * 2) + \" \" + PeekByte(b, 4) + \" \" + PeekShort(b, 6)\n"
        "DebugLog \"> \" + FileSize(\"saves\\game.dat\") + \" \" + FileType(\"saves\") + \" \" + Right(CurrentDir(), 1)\n"
        "DebugLog \"> \" + PeekInt(b, 5)\n";
    std::string output;
    EXPECT_EQ(run(source, &output),
              (std::vector<std::string>{"-2 4464 2.5 hello", "end 1 24", "2.5 254 65535", "24 2 \\"}));
    EXPECT_NE(output.find("program.vb:12: Offset out of range"), std::string::npos) << output;
}

}  // namespace
