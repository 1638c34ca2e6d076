// Record, then replay: a program in a real X window (its own Xvfb) gets keys and clicks from an X input
// tool while VORN_RECORD writes them down; replayed headless from that file on the virtual clock, it
// logs the same lines and shows the same frames.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/sound_fixtures.h"
#include "input/xvfb_display.h"
#include "support/run_process.h"

extern char** environ;

namespace {

const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";
const char windowTitle[] = "Vorn record test";

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Starts the X input tool on the program's window once it is viewable; its process id, or -1.
pid_t startActing(const std::vector<const char*>& actions) {
    std::vector<const char*> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", windowTitle,
                                     "windowfocus", "--sync", "%1"};
    argv.insert(argv.end(), actions.begin(), actions.end());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) return -1;
    return pid;
}

// The names of a folder's files and their bytes.
std::vector<std::pair<std::string, std::string>> folderFiles(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.emplace_back(entry.path().filename().string(), readText(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RecordReplay, ARecordedRunReplaysExactly) {
    XvfbDisplay display;
    std::string reason;
    ASSERT_TRUE(display.start(reason)) << reason;
    std::string dir = makeTempDir();
    ASSERT_TRUE(fixtures::writeWav(dir + "/beep.wav", fixtures::sine(4410, 1, 44100, 880, 0.5f), 1, 44100));
    std::string program = dir + "/played.vb";
    std::string source =
        "Graphics 160, 120, 32, 2\n"
        "AppTitle \"" + std::string(windowTitle) + "\"\n"  // named once its display has its window

        "SetBuffer BackBuffer()\n"
        "SeedRnd MilliSecs()\n"
        "beep = LoadSound(\"" + dir + "/beep.wav\")\n"
        "timer = CreateTimer(60)\n"
        "Repeat\n"
        "    WaitTimer timer\n"
        "    Cls\n"
        "    Color Rand(255), 100, 100\n"
        "    Rect MouseX(), MouseY(), 20, 20\n"
        "    k = GetKey()\n"
        "    If k Then\n"
        "        DebugLog \"frame \" + frame + \" key \" + k + \" shift \" + KeyDown(42) + \" ms \" + MilliSecs()\n"
        "        channel = PlaySound(beep)\n"
        "        playing = 1\n"
        "    EndIf\n"
        "    If MouseHit(1) Then DebugLog \"frame \" + frame + \" click at \" + MouseX() + \",\" + MouseY()\n"
        "    If playing And ChannelPlaying(channel) = 0 Then\n"
        "        DebugLog \"frame \" + frame + \" sound over\"\n"
        "        playing = 0\n"
        "    EndIf\n"
        "    If KeyHit(1) Then quit = frame + 30\n"  // the window stays while the tool lets go of Escape
        "    frame = frame + 1\n"
        "    Flip 1\n"
        "Until quit > 0 And frame > quit\n"
        "DebugLog \"end frame \" + frame + \" ms \" + MilliSecs() + \" rnd \" + Rand(1000)\n";
    writeFile(program, std::vector<unsigned char>(source.begin(), source.end()));

    std::string recording = dir + "/recording.txt";
    pid_t actor = startActing({"key", "--delay", "80", "h", "i", "shift+a", "mousemove", "--window", "%1", "50", "60",
                               "click", "1", "key", "--delay", "150", "b", "Escape"});
    ASSERT_GT(actor, 0) << "xdotool did not start (is it installed? tools/setup.sh installs it)";
    // The frame limit only guards against an actor that never acts.
    ProcessResult recorded = runProcess({vorn, "run", "--debug", program},
                                        {"VORN_RECORD=" + recording, "VORN_CAPTURE=" + dir + "/recorded", "VORN_FRAMES=1200"});
    int actorStatus = 0;
    waitpid(actor, &actorStatus, 0);
    ASSERT_TRUE(WIFEXITED(actorStatus) && WEXITSTATUS(actorStatus) == 0) << "xdotool failed";
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_NE(recorded.err.find(" key 65 shift 1 "), std::string::npos) << recorded.err;
    ASSERT_NE(recorded.err.find(" click at 50,60"), std::string::npos) << recorded.err;
    ASSERT_NE(recorded.err.find(" sound over"), std::string::npos) << recorded.err;
    ASSERT_NE(recorded.err.find("end frame "), std::string::npos) << "ended by Escape, not the frame limit\n" << recorded.err;

    ProcessResult replayed = runProcess({vorn, "run", "--debug", program},
                                        {"SDL_VIDEODRIVER=offscreen", "VORN_CLOCK=virtual", "VORN_INPUT=" + recording,
                                         "VORN_CAPTURE=" + dir + "/replayed", "VORN_FRAMES=1200"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.err, recorded.err) << "the recording:\n" << readText(recording);
    auto recordedFrames = folderFiles(dir + "/recorded");
    EXPECT_GT(recordedFrames.size(), 10u);
    EXPECT_TRUE(recordedFrames == folderFiles(dir + "/replayed")) << "the frames differ";
}

}  // namespace
