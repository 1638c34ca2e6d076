// Directory listings, the current folder, and the commands that create, delete, copy and query files.
#include <algorithm>

#include "io/filesystem_commands.h"
#include "io_test_support.h"

using namespace io_test;

namespace {

class DirectoryTest : public IoTest {
protected:
    // Every name a listing gives, up to and including the first empty one.
    static std::vector<std::string> listing(int dir) {
        std::vector<std::string> names;
        do names.push_back(take(NextFile(dir)));
        while (!names.back().empty());
        return names;
    }
};

TEST_F(DirectoryTest, ListingsWithAndWithoutTrailingSeparator) {
    std::filesystem::create_directories("games/Sub");
    makeFile("games/a.txt", {1});
    makeFile("games/B.dat", {2});
    for (const char* name : {"games", "games\\", "GAMES\\"}) {
        int dir = ReadDir(arg(name));
        ASSERT_NE(dir, 0) << name;
        std::vector<std::string> names = listing(dir);
        ASSERT_EQ(names.size(), 6u) << name;
        EXPECT_EQ(names[0], ".");
        EXPECT_EQ(names[1], "..");
        std::sort(names.begin() + 2, names.end() - 1);
        EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()),
                  (std::vector<std::string>{"B.dat", "Sub", "a.txt", ""}));
        EXPECT_EQ(take(NextFile(dir)), "");  // exhausted for good
        CloseDir(dir);
    }
}

TEST_F(DirectoryTest, ListingsOfWhatIsNoFolder) {
    makeFile("plain.txt", {1});
    EXPECT_EQ(ReadDir(arg("missing")), 0);
    EXPECT_EQ(ReadDir(arg("plain.txt")), 0);
}

TEST_F(DirectoryTest, DirectoryHandlesThatAreNoListing) {
    int dir = ReadDir(arg("."));
    ASSERT_NE(dir, 0);
    CloseDir(dir);
    CloseDir(dir);  // no longer a listing: nothing happens
    EXPECT_EQ(take(NextFile(dir)), "");
    debugMode = true;
    EXPECT_EQ(runtimeErrorOf([&] { releaseString(NextFile(dir)); }), "Directory does not exist");
}

TEST_F(DirectoryTest, ShutdownClosesOpenListings) {
    int dir = ReadDir(arg("."));
    filesystem_destroy();
    ASSERT_TRUE(filesystem_create());
    EXPECT_EQ(take(NextFile(dir)), "");
}

TEST_F(DirectoryTest, CurrentDirEndsInABackslash) {
    std::filesystem::create_directory("work");
    ChangeDir(arg("WORK"));
    std::string expected = folder_ + "/work/";
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(take(CurrentDir()), expected);
    ChangeDir(arg("\\"));
    EXPECT_EQ(take(CurrentDir()), "\\");
}

TEST_F(DirectoryTest, CreateAndDeleteDirectories) {
    CreateDir(arg("made"));
    EXPECT_EQ(FileType(arg("made")), 2);
    CreateDir(arg("none\\inner"));  // one level at a time: fails silently
    EXPECT_EQ(FileType(arg("none")), 0);
    makeFile("made/keep.txt", {1});
    DeleteDir(arg("made"));  // not empty: refused
    EXPECT_EQ(FileType(arg("made")), 2);
    DeleteFile(arg("MADE\\KEEP.TXT"));
    DeleteDir(arg("Made"));
    EXPECT_EQ(FileType(arg("made")), 0);
}

TEST_F(DirectoryTest, SizesAndTypes) {
    makeFile("data.bin", Bytes(1234, 0));
    std::filesystem::create_directory("folder");
    struct Case {
        const char* name;
        int size;
        int type;
    } cases[] = {{"data.bin", 1234, 1}, {"DATA.BIN", 1234, 1}, {"folder", 0, 2}, {"folder\\", 0, 2}, {"missing", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FileSize(arg(c.name)), c.size) << c.name;
        EXPECT_EQ(FileType(arg(c.name)), c.type) << c.name;
    }
}

// A name is searched for: with wildcards, the size is the first match's (in name order); the type query
// does not search.
TEST_F(DirectoryTest, SizesOfNamesWithWildcards) {
    std::filesystem::create_directories("Saves/slots.d");
    makeFile("Saves/b.sav", Bytes(20, 0));
    makeFile("Saves/a.sav", Bytes(10, 0));
    makeFile("Saves/notes", Bytes(7, 0));
    makeFile("Saves/c.SAV.bak", Bytes(3, 0));
    const std::pair<const char*, int> cases[] = {
        {"saves\\*.sav", 10}, {"SAVES\\?.SAV", 10}, {"saves\\b*", 20}, {"saves\\*.bak", 3},
        {"saves\\n*.*", 7},    // ".*" also matches a name without an extension
        {"saves\\*.d", 0},     // the first match is a folder
        {"saves\\*.wav", 0},   // no match
        {"sav*\\a.sav", 0},    // wildcards only in the last component
        {"saves\\*", 10},      // "." and ".." are no matches
    };
    for (const auto& [name, size] : cases) EXPECT_EQ(FileSize(arg(name)), size) << name;
    EXPECT_EQ(FileType(arg("saves\\*.sav")), 0);
}

TEST_F(DirectoryTest, CopyFileOverwritesButNeverEmptiesItsSource) {
    makeFile("source.bin", {1, 2, 3});
    makeFile("target.bin", {9, 9, 9, 9, 9});
    CopyFile(arg("source.bin"), arg("target.bin"));
    EXPECT_EQ(fileBytes("target.bin"), (Bytes{1, 2, 3}));
    CopyFile(arg("source.bin"), arg("SOURCE.BIN"));  // the same file by another spelling
    EXPECT_EQ(fileBytes("source.bin"), (Bytes{1, 2, 3}));
    CopyFile(arg("missing.bin"), arg("target.bin"));
    EXPECT_EQ(fileBytes("target.bin"), (Bytes{1, 2, 3}));
    DeleteFile(arg("target.bin"));
    EXPECT_EQ(FileType(arg("target.bin")), 0);
}

}  // namespace
