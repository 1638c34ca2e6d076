// Deterministic runs as a user drives them: small programs compiled by the real vorn tool and run as
// processes on the virtual clock, with scripted input, captured frames, a frame limit, and bad settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_fixtures.h"
#include "support/run_process.h"

namespace {

const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";

std::string writeText(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
}

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The program's DebugLog lines (vorn run --debug writes them to standard error).
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& settings) {
    return runProcess({vorn, "run", "--debug", program}, settings);
}

// The line of the output that starts with prefix; empty when there is none.
std::string lineStarting(const std::string& output, const std::string& prefix) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return {};
}

// Each frame logs the time, the timer's ticks, what the keyboard and mouse show and the keys typed.
const char framesProgram[] =
    "Graphics 160, 120, 32, 2\n"
    "SetBuffer BackBuffer()\n"
    "SeedRnd MilliSecs()\n"
    "DebugLog \"start \" + MilliSecs() + \" rnd \" + Rand(1, 1000000) + \" sees [\" + GetEnv(\"VORN_INPUT\") + \"]\"\n"
    "timer = CreateTimer(75)\n"
    "For frame = 0 To 11\n"
    "    ticks = WaitTimer(timer)\n"
    "    line$ = \"frame \" + frame + \" keys \" + KeyDown(57) + KeyHit(57) + KeyDown(30)\n"
    "    c = GetKey()\n"
    "    While c\n"
    "        line = line + \" char \" + c\n"
    "        c = GetKey()\n"
    "    Wend\n"
    "    line = line + \" mouse \" + MouseX() + \",\" + MouseY() + \",\" + MouseDown(1) + \",\" + MouseZ()\n"
    "    DebugLog line + \" ticks \" + ticks + \" ms \" + MilliSecs()\n"
    "    Cls\n"
    "    Flip 1\n"
    "Next\n"
    "Delay 250\n"
    "DebugLog \"end \" + MilliSecs() + \" \" + CurrentDate() + \" \" + CurrentTime()\n";

const char framesScript[] =
    "# space held over frames 2 and 3\n"
    "2 down 57\n"
    "4 up 57\n"
    "5 type Ok\n"
    "7 mouse 20 30\n"
    "7 press 1\n"
    "8 release 1\n"
    "8 wheel 2\n";

TEST(DeterministicRun, ScriptedRunIsTheSameEveryTimeWithKeysAtTheirFrames) {
    std::string dir = makeTempDir();
    std::string program = writeText(dir + "/frames.vb", framesProgram);
    std::string script = writeText(dir + "/keys.txt", framesScript);
    std::vector<std::string> settings = {"VORN_CLOCK=virtual", "VORN_INPUT=" + script};
    ProcessResult first = runProgram(program, settings);
    ProcessResult second = runProgram(program, settings);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, second.err);

    const std::string& out = first.err;
    // A fixed start, so SeedRnd(MilliSecs()) repeats; the program cannot see the settings.
    EXPECT_EQ(lineStarting(out, "start ").rfind("start 1000000 rnd ", 0), 0u) << out;
    EXPECT_NE(lineStarting(out, "start ").find(" sees []"), std::string::npos) << out;
    const char* expected[] = {
        "frame 0 keys 000 mouse 0,0,0,0 ",
        "frame 1 keys 000 mouse 0,0,0,0 ",
        "frame 2 keys 110 char 32 mouse 0,0,0,0 ",
        "frame 3 keys 100 mouse 0,0,0,0 ",
        "frame 4 keys 000 mouse 0,0,0,0 ",
        "frame 5 keys 000 char 79 char 107 mouse 0,0,0,0 ",
        "frame 6 keys 000 mouse 0,0,0,0 ",
        "frame 7 keys 000 mouse 20,30,1,0 ",
        "frame 8 keys 000 mouse 20,30,0,2 ",
    };
    for (const char* line : expected) {
        std::string frame = std::string(line).substr(0, std::string(line).find(" keys"));
        EXPECT_EQ(lineStarting(out, frame + " ").rfind(line, 0), 0u) << "expected " << line << "\n" << out;
    }
    // Twelve frames of a 60 Hz display, a quarter of a second's delay: still the first second of 2000.
    EXPECT_NE(lineStarting(out, "end ").find(" 01 Jan 2000 00:00:00"), std::string::npos) << out;
}

// Loops that wait by polling, never flipping: for a key, for all keys to be let go, WaitKey, MilliSecs
// and a sound. Each moves on, and the times they saw are the same in every run.
TEST(DeterministicRun, LoopsThatPollWithoutFlippingMoveOn) {
    std::string dir = makeTempDir();
    ASSERT_TRUE(fixtures::writeWav(dir + "/beep.wav", fixtures::sine(22050, 1, 44100, 440, 0.5f), 1, 44100));
    writeFile(dir + "/tune.mid", fixtures::midiFile());
    std::string program = writeText(dir + "/wait.vb",
        "Graphics 160, 120, 32, 2\n"
        "t = MilliSecs()\n"
        "Repeat : Until KeyDown(57)\n"
        "DebugLog \"space after \" + (MilliSecs() - t)\n"
        "Repeat\n"
        "    held = 0\n"
        "    For k = 1 To 237\n"
        "        If KeyDown(k) Then held = 1\n"
        "    Next\n"
        "Until held = 0\n"
        "DebugLog \"released after \" + (MilliSecs() - t)\n"
        "DebugLog \"WaitKey \" + WaitKey()\n"
        "DebugLog \"WaitKey again \" + WaitKey()\n"
        "t = MilliSecs()\n"
        "While MilliSecs() - t < 2000 : Wend\n"
        "DebugLog \"busy wait over\"\n"
        "t = MilliSecs()\n"
        "ch = PlaySound(LoadSound(\"" + dir + "/beep.wav\"))\n"
        "While ChannelPlaying(ch) : Wend\n"
        "DebugLog \"sound over after \" + (MilliSecs() - t)\n"
        "t = MilliSecs()\n"
        "tune = PlayMusic(\"" + dir + "/tune.mid\")\n"
        "While ChannelPlaying(tune) : Delay 10 : Wend\n"
        "DebugLog \"tune over after \" + (MilliSecs() - t)\n");
    std::string script = writeText(dir + "/keys.txt", "3 down 57\n9 up 57\n20 type x\n");
    std::vector<std::string> settings = {"VORN_CLOCK=virtual", "VORN_INPUT=" + script};
    ProcessResult first = runProgram(program, settings);
    ProcessResult second = runProgram(program, settings);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, second.err);

    // Each group of events comes after a frame's time (1/60 s) of polling.
    EXPECT_EQ(lineStarting(first.err, "space after "), "space after 16") << first.err;
    EXPECT_EQ(lineStarting(first.err, "released after "), "released after 35") << first.err;
    EXPECT_EQ(lineStarting(first.err, "WaitKey "), "WaitKey 32") << "the space, still queued\n" << first.err;
    EXPECT_EQ(lineStarting(first.err, "WaitKey again "), "WaitKey again 120") << first.err;
    EXPECT_EQ(lineStarting(first.err, "busy wait over"), "busy wait over") << first.err;
    // The half-second sound and tune end when half a second has passed on the clock (mixed in 10 ms blocks).
    std::string sound = lineStarting(first.err, "sound over after ");
    ASSERT_FALSE(sound.empty()) << first.err;
    int soundTime = std::stoi(sound.substr(17));
    EXPECT_GE(soundTime, 500);
    EXPECT_LE(soundTime, 510);
    std::string tune = lineStarting(first.err, "tune over after ");
    ASSERT_FALSE(tune.empty()) << first.err;
    EXPECT_GE(std::stoi(tune.substr(16)), 500);
}

// A 24-bit BMP's pixels, top row first, as 0xRRGGBB; empty when the file is not one.
std::vector<uint32_t> bmpPixels(const std::string& path, int& width, int& height) {
    std::string bytes = readText(path);
    auto u8 = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
    auto u32 = [&](size_t at) { return u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | u8(at + 3) << 24; };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || (u8(28) | u8(29) << 8) != 24) return {};
    width = static_cast<int>(u32(18));
    height = static_cast<int>(u32(22));
    size_t rowSize = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    if (bytes.size() < u32(10) + rowSize * height) return {};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        size_t row = u32(10) + rowSize * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            size_t at = row + static_cast<size_t>(x) * 3;
            pixels.push_back(u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16);
        }
    }
    return pixels;
}

// Frame n: the background red n × 40 and blue 255 − n × 40, a green 6 × 5 box at (4n, 8).
std::vector<uint32_t> expectedFrame(int frame, int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool box = x >= frame * 4 && x < frame * 4 + 6 && y >= 8 && y < 13;
            pixels.push_back(box ? 0x00FF00u : static_cast<uint32_t>(frame * 40) << 16 | static_cast<uint32_t>(255 - frame * 40));
        }
    }
    return pixels;
}

// In a window and in full screen, the listed frames are written as they were shown, and no others.
TEST(DeterministicRun, CapturedFramesAreExactPictures) {
    for (int mode : {2, 1}) {
        std::string dir = makeTempDir();
        std::string program = writeText(dir + "/draw.vb",
            "Graphics 64, 48, 32, " + std::to_string(mode) + "\n"
            "SetBuffer BackBuffer()\n"
            "For frame = 1 To 5\n"
            "    ClsColor frame * 40, 0, 255 - frame * 40\n"
            "    Cls\n"
            "    Color 0, 255, 0\n"
            "    Rect frame * 4, 8, 6, 5\n"
            "    Flip\n"
            "Next\n");
        std::string frames = dir + "/frames";
        ProcessResult run = runProgram(program, {"VORN_CLOCK=virtual", "VORN_CAPTURE=" + frames, "VORN_CAPTURE_FRAMES=1,3-4"});
        ASSERT_EQ(run.status, 0) << run.err;
        for (int frame = 1; frame <= 5; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame%06d.bmp", frame);
            bool listed = frame == 1 || frame == 3 || frame == 4;
            ASSERT_EQ(exists(frames + name), listed) << name << " in mode " << mode;
            if (!listed) continue;
            int width = 0, height = 0;
            std::vector<uint32_t> pixels = bmpPixels(frames + name, width, height);
            ASSERT_EQ(width, 64);
            ASSERT_EQ(height, 48);
            EXPECT_TRUE(pixels == expectedFrame(frame, width, height)) << name << " in mode " << mode;
        }
    }
}

// An endless program ends normally after the given number of Flips, run by vorn and as a stand-alone
// executable, on either clock.
TEST(DeterministicRun, FrameLimitEndsAnEndlessProgram) {
    std::string dir = makeTempDir();
    std::string count = dir + "/count.txt";
    std::string program = writeText(dir + "/endless.vb",
        "While True\n"
        "    n = n + 1\n"
        "    f = WriteFile(\"" + count + "\")\n"
        "    WriteLine f, n\n"
        "    CloseFile f\n"
        "    Flip 0\n"
        "Wend\n");
    ProcessResult run = runProcess({vorn, "run", program}, {"VORN_CLOCK=virtual", "VORN_FRAMES=25"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(count), "25\r\n");

    std::string executable = dir + "/endless";
    ASSERT_EQ(runProcess({vorn, "build", program, "-o", executable}).status, 0);
    ProcessResult standalone = runProcess({executable}, {"VORN_FRAMES=7"});
    EXPECT_EQ(standalone.status, 0) << standalone.err;
    EXPECT_EQ(readText(count), "7\r\n");
}

TEST(DeterministicRun, BadSettingsStopTheRunBeforeTheProgramStarts) {
    std::string dir = makeTempDir();
    std::string program = writeText(dir + "/p.vb", "DebugLog \"started\"\n");
    std::string script = writeText(dir + "/bad.txt", "# keys\n0 down 57\n3 jump 2\n");
    struct Case {
        std::vector<std::string> settings;
        std::string message;
    } cases[] = {
        {{"VORN_CLOCK=fast"}, "VORN_CLOCK: 'fast' is not a clock"},
        {{"VORN_INPUT=" + dir + "/missing.txt"}, "VORN_INPUT: cannot read " + dir + "/missing.txt: No such file"},
        {{"VORN_INPUT=" + dir}, "VORN_INPUT: cannot read " + dir + ": not a file"},
        {{"VORN_INPUT=" + script}, "VORN_INPUT: " + script + ":3: unknown event 'jump'"},
        {{"VORN_CAPTURE=" + dir + "/f", "VORN_CAPTURE_FRAMES=1,x"}, "VORN_CAPTURE_FRAMES: 'x' is neither a frame number"},
        {{"VORN_CAPTURE=" + dir + "/f", "VORN_CAPTURE_FRAMES=5-3"}, "VORN_CAPTURE_FRAMES: '5-3' is neither"},
        {{"VORN_CAPTURE_FRAMES=2"}, "VORN_CAPTURE_FRAMES: set without VORN_CAPTURE"},
        {{"VORN_CAPTURE=" + script + "/f"}, "VORN_CAPTURE: cannot write frames to the folder " + script + "/f"},
        {{"VORN_FRAMES=0"}, "VORN_FRAMES: '0' is not a number of frames"},
        {{"VORN_FRAMES=ten"}, "VORN_FRAMES: 'ten' is not a number of frames"},
        {{"VORN_RECORD=" + dir + "/no/such/folder.txt"}, "VORN_RECORD: cannot write " + dir + "/no/such/folder.txt"},
    };
    for (const Case& c : cases) {
        ProcessResult run = runProgram(program, c.settings);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "expected " << c.message << "\ngot " << run.err;
        EXPECT_EQ(run.err.find("started"), std::string::npos) << c.message;
    }

    std::string executable = dir + "/p";
    ASSERT_EQ(runProcess({vorn, "build", program, "-o", executable}).status, 0);
    ProcessResult standalone = runProcess({executable}, {"VORN_INPUT=" + script});
    EXPECT_EQ(standalone.status, 2);
    EXPECT_NE(standalone.err.find(script + ":3: unknown event"), std::string::npos) << standalone.err;
}

}  // namespace
