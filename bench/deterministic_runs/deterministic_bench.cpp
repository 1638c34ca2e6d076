// How much faster than real time a scripted test runs: a simple timer-driven program (a 60 Hz frame
// timer, Cls, a screenful of boxes and text, key polling, Flip with vertical sync) built by vorn as a
// stand-alone executable, run for the same number of frames on the virtual clock and on the real clock.
// Prints the frames per second of wall time of each, their ratio, the CPU time per frame of each (the
// real run also hands its frames to the window), and whether the last frame's pictures are the same.
// Medians of several runs; the virtual clock's rate is also given without the start-up, which a run of one
// frame measures. Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_runs.h"

namespace {

constexpr int frames = 300;
constexpr int virtualRuns = 7;
constexpr int realRuns = 3;

const char program[] =
    "Graphics 640, 480, 32, 2\n"
    "SetBuffer BackBuffer()\n"
    "timer = CreateTimer(60)\n"
    "While True\n"
    "    WaitTimer timer\n"
    "    Cls\n"
    "    For i = 0 To 40\n"
    "        Color i * 6, 100, 200\n"
    "        Rect (frame * 3 + i * 29) Mod 600, (i * 11) Mod 460, 40, 20\n"
    "    Next\n"
    "    Text 10, 460, \"Frame \" + frame\n"
    "    If KeyDown(1) Or KeyDown(57) Or KeyDown(200) Or KeyDown(208) Then End\n"
    "    frame = frame + 1\n"
    "    Flip 1\n"
    "Wend\n";

struct Timing {
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

Timing timeRun(const std::string& executable, const std::vector<std::string>& settings) {
    ChildRun run = runChild(executable, {}, settings);
    if (!run.succeeded) std::fprintf(stderr, "the program failed\n");
    return {run.wallSeconds, run.cpuSeconds};
}

Timing median(std::vector<Timing> timings) {
    auto middle = [&](auto field) {
        std::vector<double> values;
        for (const Timing& t : timings) values.push_back(t.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {middle(&Timing::wallSeconds), middle(&Timing::cpuSeconds)};
}

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A run of every kind first, as warm-up: the executable and its libraries come into the page cache.
Timing measure(const std::string& executable, const std::vector<std::string>& settings, int runs) {
    timeRun(executable, settings);
    std::vector<Timing> timings;
    for (int i = 0; i < runs; ++i) timings.push_back(timeRun(executable, settings));
    return median(timings);
}

}  // namespace

int main() {
    std::string dir = makeScratchFolder("vorn_det_bench");
    std::string executable = buildProgram(dir, "timed", program);
    if (executable.empty()) {
        std::fprintf(stderr, "cannot build the program\n");
        return 1;
    }
    std::string last = "VORN_CAPTURE_FRAMES=" + std::to_string(frames);
    std::string count = "VORN_FRAMES=" + std::to_string(frames);
    Timing virtualTime = measure(executable, {"VORN_CLOCK=virtual", count, "VORN_CAPTURE=" + dir + "/virtual", last}, virtualRuns);
    Timing startUp = measure(executable, {"VORN_CLOCK=virtual", "VORN_FRAMES=1"}, virtualRuns);
    Timing realTime = measure(executable, {count, "VORN_CAPTURE=" + dir + "/real", last}, realRuns);

    char name[32];
    std::snprintf(name, sizeof name, "/frame%06d.bmp", frames);
    std::string virtualFrame = fileBytes(dir + "/virtual" + name), realFrame = fileBytes(dir + "/real" + name);
    bool same = !virtualFrame.empty() && virtualFrame == realFrame;

    std::printf("%d frames of a 60 Hz timer loop (medians of %d virtual and %d real runs, start-up included)\n", frames,
                virtualRuns, realRuns);
    std::printf("virtual clock  %8.1f frames/s wall  %6.3f ms CPU/frame\n", frames / virtualTime.wallSeconds,
                virtualTime.cpuSeconds * 1000 / frames);
    std::printf("  without start-up (%.0f ms)  %8.1f frames/s wall\n", startUp.wallSeconds * 1000,
                (frames - 1) / (virtualTime.wallSeconds - startUp.wallSeconds));
    std::printf("real clock     %8.1f frames/s wall  %6.3f ms CPU/frame\n", frames / realTime.wallSeconds,
                realTime.cpuSeconds * 1000 / frames);
    std::printf("virtual/real   %8.1f x faster than real time;  last frames %s\n",
                realTime.wallSeconds / virtualTime.wallSeconds, same ? "identical" : "DIFFER");
    removeFolder(dir);
    return same ? 0 : 1;
}
