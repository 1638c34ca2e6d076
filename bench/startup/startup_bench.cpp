// Start-up of an empty program: a stand-alone executable built by vorn from an empty source file (it
// starts the runtime, opens its first window, runs nothing and ends), against an empty C program. Runs of
// the two alternate; medians of CPU time (user and system), peak resident memory and wall time, with
// SDL's offscreen video driver and in a private X server (Xvfb). Run as root, it also runs both as the
// unprivileged user nobody with a home folder of its own: the X library keeps a per-user cache of the
// compiled Compose table, which it never does for root, so that row is what a user's start-up costs.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input/xvfb_display.h"
#include "support/child_runs.h"
#include "support/side_by_side.h"

namespace {

constexpr int runs = 15;

struct Figures {
    double cpuMs, peakMb, wallMs;
    bool ok;
};

// Medians of runs of each program, the programs taking turns; a first run of each warms the page cache.
// Runs as user (a uid and gid) when one is given.
struct User {
    int id = -1, group = -1;
};

std::vector<Figures> measure(const std::vector<std::string>& programs, const std::vector<std::string>& settings,
                             User user) {
    std::vector<std::vector<double>> cpu(programs.size()), peak(programs.size()), wall(programs.size());
    std::vector<bool> ok(programs.size(), true);
    for (int round = 0; round <= runs; ++round)
        for (size_t i = 0; i < programs.size(); ++i) {
            ChildRun run = runChild(programs[i], {}, settings, user.id, user.group);
            ok[i] = ok[i] && run.succeeded;
            if (round == 0) continue;
            cpu[i].push_back(run.cpuSeconds * 1000);
            peak[i].push_back(run.peakKilobytes / 1024.0);
            wall[i].push_back(run.wallSeconds * 1000);
        }
    std::vector<Figures> figures;
    for (size_t i = 0; i < programs.size(); ++i)
        figures.push_back({median(cpu[i]), median(peak[i]), median(wall[i]), ok[i]});
    return figures;
}

void report(const char* where, const std::vector<std::string>& programs, const std::vector<std::string>& settings,
            User user = User()) {
    std::vector<Figures> f = measure(programs, settings, user);
    const char* names[] = {"empty C program", "empty Vorn program"};
    for (size_t i = 0; i < f.size(); ++i)
        std::printf("%-30s %-20s CPU %7.1f ms   peak %6.1f MB   wall %7.1f ms%s\n", i == 0 ? where : "", names[i],
                    f[i].cpuMs, f[i].peakMb, f[i].wallMs, f[i].ok ? "" : "   (A RUN FAILED)");
}

}  // namespace

int main() {
    std::string folder = makeScratchFolder("vorn_startup_bench");
    std::string empty = buildProgram(folder, "empty", "");
    if (empty.empty()) {
        std::fprintf(stderr, "cannot build the empty program\n");
        return 1;
    }
    std::vector<std::string> programs{EMPTY_C_PROGRAM, empty};
    std::printf("start-up and end of an empty program, medians of %d runs each, taking turns\n", runs);
    report("offscreen video driver", programs, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    XvfbDisplay xvfb;
    std::string reason;
    if (!xvfb.start(reason)) {
        std::printf("X11 window: not measured (%s)\n", reason.c_str());
    } else {
        report(geteuid() == 0 ? "X11 window (Xvfb), as root" : "X11 window (Xvfb)", programs, {"SDL_AUDIODRIVER=dummy"});
        const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
        std::string home = folder + "/home";
        // The runs' first round (not counted) makes the cache.
        if (nobody && chmod(folder.c_str(), 0755) == 0 && mkdir(home.c_str(), 0700) == 0 &&
            chown(home.c_str(), nobody->pw_uid, nobody->pw_gid) == 0)
            report("X11 window (Xvfb), as nobody", programs,
                   {"SDL_AUDIODRIVER=dummy", "HOME=" + home, "XDG_CACHE_HOME=" + home + "/.cache"},
                   User{int(nobody->pw_uid), int(nobody->pw_gid)});
    }
    removeFolder(folder);
    return 0;
}
