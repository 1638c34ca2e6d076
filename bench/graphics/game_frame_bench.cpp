// CPU time of one frame of a game-like program: on a 75 Hz frame timer, Cls, 48 tiles of 64 x 48, 20
// sprites of 32 x 32, 10 pixel-exact collisions, two lines of text and Flip, in a 640 x 480 window shown at
// 1:1. The program is built by vorn as a stand-alone executable and run for one frame and for many, on the
// real clock, in a window of a private X server (Xvfb) and with SDL's offscreen video driver; the runs
// alternate and the medians count. A frame's CPU time is the difference of the two runs' CPU time over
// the difference of their frames, so start-up does not count; it is given as a share of a 75 Hz frame
// (13.3 ms), with the X server's CPU time per frame beside it (what showing the frames cost the server).
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/xvfb_display.h"
#include "support/child_runs.h"
#include "support/side_by_side.h"

namespace {

constexpr int frames = 300;
constexpr int runs = 5;
constexpr double frameMs75Hz = 1000.0 / 75.0;

const char program[] = R"(Graphics 640, 480, 32, 2
tile = CreateImage(64, 48, 4)
For f = 0 To 3
    SetBuffer ImageBuffer(tile, f)
    Color 40 + f * 40, 90, 160 : Rect 0, 0, 64, 48, 1
    Color 200, 200 - f * 30, 60 : Rect 4, 4, 56, 8, 1 : Oval 10, 16, 44, 28, 1
    Color 0, 0, 0 : Rect 0, 36, 12, 12, 1 : Rect 52, 36, 12, 12, 1
Next
sprite = CreateImage(32, 32, 4)
For f = 0 To 3
    SetBuffer ImageBuffer(sprite, f)
    Color 255, 120 + f * 30, 40 : Oval 2, 2, 28, 28, 1
    Color 30, 30, 30 : Oval 10 + f * 2, 10, 6, 6, 1
Next
MidHandle sprite
Dim x(19), y(19), dx(19), dy(19)
For i = 0 To 19
    x(i) = (i * 97) Mod 600 + 20 : y(i) = (i * 61) Mod 440 + 20
    dx(i) = i Mod 5 - 2 : dy(i) = (i + 2) Mod 5 - 2
    If dx(i) = 0 Then dx(i) = 1
Next
SetBuffer BackBuffer()
timer = CreateTimer(75)
While True
    WaitTimer timer
    Cls
    For t = 0 To 47
        DrawImage tile, (t Mod 8) * 80 + 8, (t / 8) * 80 + 16, t Mod 4
    Next
    For i = 0 To 19
        x(i) = x(i) + dx(i) : If x(i) < 16 Or x(i) > 624 Then dx(i) = -dx(i)
        y(i) = y(i) + dy(i) : If y(i) < 16 Or y(i) > 464 Then dy(i) = -dy(i)
        DrawImage sprite, x(i), y(i), i Mod 4
    Next
    hits = 0
    For i = 0 To 9
        If ImagesCollide(sprite, x(i), y(i), i Mod 4, sprite, x(i + 10), y(i + 10), (i + 10) Mod 4) Then hits = hits + 1
    Next
    Color 255, 255, 255
    Text 8, 2, "Score " + (frame * 10) + "   Hits " + hits
    Text 400, 2, "Frame " + frame
    frame = frame + 1
    Flip 1
Wend
)";

// CPU seconds a process has used so far (user and system), from /proc; 0 when it cannot be read.
double processCpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line)) return 0;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stod(field);  // utime and stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

struct FrameCost {
    double programMs = 0, serverMs = 0;
    bool ok = true;
};

// Runs of one frame and of many alternate; the medians' difference over the frames between them.
FrameCost measure(const std::string& executable, const std::vector<std::string>& settings, int serverPid) {
    std::vector<double> shortCpu, longCpu, shortServer, longServer;
    FrameCost cost;
    for (int i = 0; i <= runs; ++i) {
        for (int count : {1, frames}) {
            std::vector<std::string> all = settings;
            all.push_back("VORN_FRAMES=" + std::to_string(count));
            double serverBefore = processCpuSeconds(serverPid);
            ChildRun run = runChild(executable, {}, all);
            double server = processCpuSeconds(serverPid) - serverBefore;
            cost.ok = cost.ok && run.succeeded;
            if (i == 0) continue;  // warm-up: the executable and its libraries come into the page cache
            (count == 1 ? shortCpu : longCpu).push_back(run.cpuSeconds);
            (count == 1 ? shortServer : longServer).push_back(server);
        }
    }
    cost.programMs = (median(longCpu) - median(shortCpu)) * 1000 / (frames - 1);
    cost.serverMs = (median(longServer) - median(shortServer)) * 1000 / (frames - 1);
    return cost;
}

void report(const char* where, const FrameCost& cost, bool withServer) {
    std::printf("%-34s program %6.3f ms/frame = %5.2f%% of a 75 Hz frame", where, cost.programMs,
                100 * cost.programMs / frameMs75Hz);
    if (withServer) std::printf("   X server %6.3f ms/frame", cost.serverMs);
    std::printf("%s\n", cost.ok ? "" : "   (A RUN FAILED)");
}

}  // namespace

int main() {
    std::string folder = makeScratchFolder("vorn_frame_bench");
    std::string executable = buildProgram(folder, "frame", program);
    if (executable.empty()) {
        std::fprintf(stderr, "cannot build the program\n");
        return 1;
    }
    std::printf("Cls, 48 tiles 64x48, 20 sprites 32x32, 10 ImagesCollide, 2 Text, Flip 1; 640x480 window at 1:1,\n"
                "75 Hz timer, real clock; medians of %d runs of %d frames less runs of 1 frame\n", runs, frames);
    FrameCost offscreen = measure(executable, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, -1);
    report("offscreen video driver", offscreen, false);
    XvfbDisplay xvfb;
    std::string reason;
    bool ok = offscreen.ok;
    if (xvfb.start(reason)) {
        FrameCost window = measure(executable, {"SDL_AUDIODRIVER=dummy"}, xvfb.pid());
        report("X11 window (Xvfb)", window, true);
        ok = ok && window.ok;
    } else {
        std::printf("X11 window: not measured (%s)\n", reason.c_str());
    }
    removeFolder(folder);
    return ok ? 0 : 1;
}
