// The example programs run as a reader would run them, headless: the games play their demo runs (on the
// virtual clock, as fast as they can), the tools work on files made here, the adventure plays its walkthrough
// and typed input, the chat carries a line between two processes. What they report in the debug log (or
// write to a report file) is checked.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "support/run_process.h"

namespace {

const std::string examples = VORN_EXAMPLES_DIR;

// The example's path is built from its name plus ".vb", and the extra arguments follow it. With
// --debug the tests find the example's log lines in the process's err stream.
std::vector<std::string> exampleCommand(const std::string& name, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {std::string(VORN_BIN_DIR) + "/vorn", "run", "--debug", examples + "/" + name + ".vb"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

ProcessResult runExample(const std::string& name, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {}) {
    // environment holds NAME=VALUE strings for the child; none by default.
    return runProcess(exampleCommand(name, arguments), environment);
}

std::string writeScript(const std::string& text) {
    // Each call makes a new temporary folder, so several scripts in one test never overwrite each
    // other.
    std::string path = makeTempDir() + "/input.txt";
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
}

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lines of text that start with prefix.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

TEST(Examples, ShooterDemoShootsAliensAndLeavesNothingBehind) {
    // On the virtual clock the demo's 600 frames run as fast as they can and the same way on every
    // run.
    ProcessResult result = runExample("shooter", {"demo"}, {"VORN_CLOCK=virtual"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(result.err, m,
                                  std::regex("shooter demo: frames 600, waves (\\d+), shots (\\d+), hits (\\d+), score (\\d+), lives (\\d+)")))
        << result.err;
    // Waves and lives are captured by the pattern but not checked.
    int shots = std::stoi(m[2]), hits = std::stoi(m[3]), score = std::stoi(m[4]);
    EXPECT_GE(hits, 10);
    EXPECT_LE(hits, shots);
    // At least 10 points per hit.
    EXPECT_GE(score, hits * 10);
    for (const char* counter : {"Active strings :", "Active objects :", "Unreleased objs:"}) {
        std::vector<std::string> counts = linesStarting(result.err, counter);
        // Each counter must be printed exactly twice, and the two lines must match word for word,
        // count included.
        ASSERT_EQ(counts.size(), 2u) << counter;
        EXPECT_EQ(counts[0], counts[1]) << counter;  // every alien, shot and spark deleted at the end
    }
}

TEST(Examples, PlatformerDemoCollectsEveryCoinAndEscapes) {
    ProcessResult result = runExample("platformer", {"demo"}, {"VORN_CLOCK=virtual"});
    EXPECT_EQ(result.status, 0);
    // The exact frame count pins down the demo's whole run; a change to its movement or level
    // changes it.
    EXPECT_NE(result.err.find("platformer demo: frames 295, coins 3 of 3, caught 1, escaped 1\n"), std::string::npos)
        << result.err;
}

TEST(Examples, FileToolListsCountsAndDumps) {
    std::string dir = makeTempDir();
    std::string text = "one two three\n  four\n\nfive six\n";
    writeFile(dir + "/b.txt", std::vector<unsigned char>(text.begin(), text.end()));
    // Eight bytes, two of them unprintable, for the hex dump's text column.
    writeFile(dir + "/A.bin", {'A', 'B', 'C', 1, 2, 'x', 'y', 'z'});
    mkdir((dir + "/sub").c_str(), 0755);
    std::string reports = makeTempDir();

    EXPECT_EQ(runExample("filetool", {"list", dir, reports + "/list.txt"}).status, 0);
    // Lines end in CRLF, sizes are right-aligned, and the folder shows with a trailing slash and
    // "folder" instead of a size. b.txt is 14 + 7 + 1 + 9 = 31 bytes.
    EXPECT_EQ(readText(reports + "/list.txt"), dir + ": 3 entries\r\n" +
                                               "A.bin                                              8\r\n"
                                               "b.txt                                             31\r\n"
                                               "sub/                                          folder\r\n");
    EXPECT_EQ(runExample("filetool", {"count", dir + "/b.txt", reports + "/count.txt"}).status, 0);
    // The empty line counts as a line but adds no word, and the 31 characters include the
    // newlines.
    EXPECT_EQ(readText(reports + "/count.txt"), dir + "/b.txt: 4 lines, 6 words, 31 characters\r\n");
    EXPECT_EQ(runExample("filetool", {"hex", dir + "/A.bin", reports + "/hex.txt"}).status, 0);
    // Offset, the eight bytes padded out to the width of a full row, then the text with '.' for
    // bytes 1 and 2.
    EXPECT_EQ(readText(reports + "/hex.txt"), "0000  41 42 43 01 02 78 79 7A                          ABC..xyz\r\n");
}

TEST(Examples, AdventurePlaysItsWalkthroughToTheEnd) {
    ProcessResult result = runExample("adventure", {examples + "/adventure-walkthrough.txt"});
    EXPECT_EQ(result.status, 0);
    const char* story[] = {"> north", "You see a brass lamp.", "> dance", "I do not know how to dance.",
                           "> down", "It is too dark to see.", "> light lamp", "Cellar", "> e",
                           "The heavy door is locked.", "> unlock door", "> take gem", "You have won. Well done!"};
    size_t at = 0;
    for (const char* line : story) {
        size_t found = result.err.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << result.err;
        // The next search starts at the previous match rather than after it, so order is enforced
        // but one spot of the log could satisfy two lines.
        at = found;
    }

    std::string dir = makeTempDir();
    // Taking the gem before reaching it fails, and quit ends the game with status 0 but without a
    // win.
    std::string quit = "take gem\nquit\n";
    writeFile(dir + "/quit.txt", std::vector<unsigned char>(quit.begin(), quit.end()));
    ProcessResult quitter = runExample("adventure", {dir + "/quit.txt"});
    EXPECT_EQ(quitter.status, 0);
    EXPECT_NE(quitter.err.find("You see no gem here."), std::string::npos);
    EXPECT_EQ(quitter.err.find("You have won"), std::string::npos);
}

TEST(Examples, AdventureReadsWhatIsTyped) {
    // Each line is tagged with the frame it acts on; each command is typed, then key 28 goes down
    // and up on the same frame.
    std::string script = writeScript("1 type north\n1 down 28\n1 up 28\n2 type take lamp\n2 down 28\n2 up 28\n"
                                     "3 type quit\n3 down 28\n3 up 28\n4 type x\n");
    ProcessResult result = runExample("adventure", {}, {"VORN_CLOCK=virtual", "VORN_INPUT=" + script});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("Library\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("You take a brass lamp.\n"), std::string::npos);
}

// A host and a guest in two processes: the guest types a line and leaves; the host hears all of it.
TEST(Examples, ChatCarriesALineFromGuestToHost) {
    // The port depends on the process id, between 40000 and 59999, so runs in different processes
    // are unlikely to share one.
    std::string port = std::to_string(40000 + getpid() % 20000);
    ChildProcess host(exampleCommand("chat", {"host", "Ann"}), {"VORN_NET_PORT=" + port});
    // Polls every 100 ms, at most 100 times, for the host's greeting before the guest joins.
    for (int wait = 0; wait < 100 && host.errorSoFar().find("Hosting") == std::string::npos; ++wait) usleep(100000);
    ASSERT_NE(host.errorSoFar().find("Hosting 'Vorn chat' as Ann"), std::string::npos) << host.errorSoFar();

    std::string script = writeScript("5 type hello everyone\n6 down 28\n7 up 28\n9 type /quit\n10 down 28\n11 up 28\n");
    // Unlike the other scripted runs, the guest runs without VORN_CLOCK=virtual.
    ProcessResult guest = runExample("chat", {"join", "127.0.0.1:" + port, "Bob"}, {"VORN_INPUT=" + script});
    EXPECT_EQ(guest.status, 0) << guest.err;
    EXPECT_NE(guest.err.find("Joined as Bob\nAnn joined\nBob: hello everyone\nLeaving the chat\n"), std::string::npos)
        << guest.err;

    // The host may log the departure after the guest has exited, so it is polled for again.
    for (int wait = 0; wait < 100 && host.errorSoFar().find("Bob left") == std::string::npos; ++wait) usleep(100000);
    EXPECT_NE(host.errorSoFar().find("Bob joined\nBob: hello everyone\nBob left\n"), std::string::npos) << host.errorSoFar();
}

TEST(Examples, SoundToyWritesItsSoundAndPlaysTheTune) {
    ProcessResult result = runExample("soundtoy", {"demo"}, {"VORN_CLOCK=virtual"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("soundtoy: wrote 26504 bytes"), std::string::npos) << result.err;  // 44 + 0.6 s of samples
    EXPECT_NE(result.err.find("note 5: 7 semitones up, pitch 33038, playing 1\n"), std::string::npos);
    // All nine notes played were also heard.
    EXPECT_NE(result.err.find("soundtoy: played 9 notes, 9 heard\n"), std::string::npos);
}

}  // namespace
