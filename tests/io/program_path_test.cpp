// Program paths: backslashes, and names found whatever their case, one component at a time.
#include "core/program_path.h"
#include "io/filesystem_commands.h"
#include "io/stream_commands.h"
#include "io_test_support.h"

using namespace io_test;

namespace {

class ProgramPathTest : public IoTest {
protected:
    void SetUp() override {
        IoTest::SetUp();
        std::filesystem::create_directories("Data/Maps");
        makeFile("Data/Maps/Level1.DAT", {42});
    }
};

TEST_F(ProgramPathTest, ResolvesComponentByComponent) {
    struct Case {
        std::string spelled;
        std::string resolved;
    } cases[] = {
        {"Data/Maps/Level1.DAT", "Data/Maps/Level1.DAT"},
        {"data\\maps\\level1.dat", "Data/Maps/Level1.DAT"},
        {"DATA\\MAPS\\LEVEL1.DAT", "Data/Maps/Level1.DAT"},
        {"data\\maps\\", "Data/Maps/"},
        {".\\data\\..\\DATA\\maps\\level1.dat", "./Data/../Data/Maps/Level1.DAT"},
        {"data\\maps\\new.dat", "Data/Maps/new.dat"},      // a file about to be made keeps its spelling
        {"data\\missing\\x.DAT", "Data/missing/x.DAT"},    // nothing below a missing folder can match
        {"nowhere", "nowhere"},
        {"", ""},
        {std::string("data\0maps", 9), "Data"},          // a name ends at its first NUL
    };
    for (const Case& c : cases) EXPECT_EQ(resolveProgramPath(c.spelled), c.resolved) << c.spelled;
    EXPECT_EQ(resolveProgramPath(folder_ + "\\DATA\\maps\\level1.dat"), folder_ + "/Data/Maps/Level1.DAT");
}

TEST_F(ProgramPathTest, AnExactSpellingWinsOverOthers) {
    makeFile("readme", {1});
    makeFile("README", {2});
    EXPECT_EQ(resolveProgramPath("readme"), "readme");
    EXPECT_EQ(resolveProgramPath("ReadMe"), "README");  // the first in byte order
}

// Files that ship with a program are found from any current folder; what exists here, and what is about
// to be created, stays here.
TEST_F(ProgramPathTest, RelativePathsMissingHereAreLookedUpInTheProgramsFolder) {
    std::string own = folder_ + "/Own";
    std::filesystem::create_directories(own + "/Pics");
    makeFile(own + "/Pics/Title.png", {1});
    makeFile(own + "/readme", {2});
    makeFile("readme", {3});
    setProgramFolder(own);
    struct Case {
        std::string spelled;
        std::string resolved;
    } cases[] = {
        {"pics\\title.png", own + "/Pics/Title.png"},
        {"readme", "readme"},
        {"data\\maps\\level1.dat", "Data/Maps/Level1.DAT"},
        {"pics/new.png", "pics/new.png"},
        {"/nowhere/readme", "/nowhere/readme"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveProgramPath(c.spelled), c.resolved) << c.spelled;
    int file = ReadFile(arg("PICS\\TITLE.PNG"));
    EXPECT_NE(file, 0);
    CloseFile(file);
    setProgramFolder("");
    EXPECT_EQ(resolveProgramPath("pics\\title.png"), "pics/title.png");
}

TEST_F(ProgramPathTest, FileCommandsUseIt) {
    int file = ReadFile(arg("DATA\\MAPS\\LEVEL1.DAT"));
    ASSERT_NE(file, 0);
    EXPECT_EQ(ReadByte(file), 42);
    CloseFile(file);
    file = WriteFile(arg("data\\maps\\Saved.dat"));
    ASSERT_NE(file, 0);
    CloseFile(file);
    EXPECT_TRUE(std::filesystem::exists("Data/Maps/Saved.dat"));
}

}  // namespace
