// The game's own cost: build/bin/orbifrost (and the game built with checks on) run in the game's folder on
// the virtual clock through a scripted minute of play (walking both ways, falling, building platforms,
// firing, the pick-up key), CPU time per frame without the start-up (a run that stops at the first frame of
// play measures that), as a share of a 75 Hz frame. Medians of several runs; the last frame's pictures are
// compared between runs, so that every run did the same work.
// Then, when a display is there (DISPLAY), the same play for ten seconds on the real clock in a window:
// the spread of the intervals between the frames handed to the window.
// Run with SDL_AUDIODRIVER=dummy; the virtual runs use SDL_VIDEODRIVER=offscreen.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int firstPlayFrame = 12;
constexpr int playFrames = 3600;  // a minute of the virtual display's 60 Hz
constexpr int runs = 5;
constexpr double frameBudgetMs = 1000.0 / 75;

struct Event {
    int frame;
    std::string line;
};

void press(std::vector<Event>& events, int frame, int code, int held) {
    events.push_back({frame, std::to_string(frame) + " down " + std::to_string(code)});
    events.push_back({frame + held, std::to_string(frame + held) + " up " + std::to_string(code)});
}

// Past the loading screen, the menu and the report, then a two-second round of play over and over; the
// script lists its events in frame order.
std::string script() {
    std::vector<Event> events;
    press(events, 3, 57, 2);
    press(events, 6, 11, 2);
    press(events, 10, 57, 2);
    for (int round = firstPlayFrame + 8; round < firstPlayFrame + playFrames; round += 120) {
        press(events, round, 203, 40);       // left
        press(events, round + 10, 29, 2);    // fire
        press(events, round + 45, 208, 3);   // a platform
        press(events, round + 55, 205, 40);  // right
        press(events, round + 70, 29, 2);
        press(events, round + 100, 56, 2);   // pick up
        press(events, round + 105, 208, 3);
        // Letters, which play ignores: a teleporter's screen waits for five.
        for (int k = 0; k < 4; ++k) events.push_back({round + 20 + 30 * k, std::to_string(round + 20 + 30 * k) + " type x"});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    std::string lines;
    for (const Event& event : events) lines += event.line + "\n";
    return lines;
}

// Runs the program in the game's folder with extra settings; its CPU time (user and system) in seconds.
double cpuSeconds(const std::vector<std::string>& program, const std::vector<std::string>& settings) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> envp, argv;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = program;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, VORN_GAME_DIR);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "the game failed\n");
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Cost {
    double playMs, startMs;
    bool same;
};

// The median CPU time of a minute of play and of the start-up alone, and whether every run ended on the
// same picture.
Cost measure(const std::vector<std::string>& program, const std::string& dir, const std::string& input) {
    std::vector<std::string> virtualRun = {"SDL_VIDEODRIVER=offscreen", "VORN_CLOCK=virtual", "VORN_INPUT=" + input};
    int last = firstPlayFrame + playFrames;
    std::vector<double> whole, start;
    std::string firstPicture;
    bool same = true;
    std::vector<std::string> warmUp = virtualRun;
    warmUp.push_back("VORN_FRAMES=" + std::to_string(firstPlayFrame));
    cpuSeconds(program, warmUp);  // the files come into the page cache
    for (int run = 0; run < runs; ++run) {
        std::string capture = dir + "/run" + std::to_string(run);
        std::vector<std::string> settings = virtualRun;
        settings.insert(settings.end(), {"VORN_FRAMES=" + std::to_string(last), "VORN_CAPTURE=" + capture,
                                         "VORN_CAPTURE_FRAMES=" + std::to_string(last)});
        whole.push_back(cpuSeconds(program, settings));
        settings = virtualRun;
        settings.push_back("VORN_FRAMES=" + std::to_string(firstPlayFrame));
        start.push_back(cpuSeconds(program, settings));
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06d.bmp", last);
        std::string picture = fileBytes(capture + name);
        if (run == 0) firstPicture = picture;
        same = same && !picture.empty() && picture == firstPicture;
    }
    return {median(whole) * 1000, median(start) * 1000, same};
}

void report(const char* name, const Cost& cost) {
    double perFrame = (cost.playMs - cost.startMs) / playFrames;
    std::printf("%-12s start-up %6.0f ms CPU   play %6.3f ms CPU/frame = %5.1f%% of a 75 Hz frame   last frames %s\n", name,
                cost.startMs, perFrame, 100 * perFrame / frameBudgetMs, cost.same ? "identical" : "DIFFER");
}

// Ten seconds of the same play in a window on the real clock: the intervals between presented frames.
void windowSpread(const std::string& dir, const std::string& input) {
    std::string times = dir + "/presented.txt";
    int frames = firstPlayFrame + 600;
    cpuSeconds({std::string(VORN_BIN_DIR) + "/orbifrost"},
               {"VORN_DISPLAY=window", "VORN_INPUT=" + input, "VORN_FRAMES=" + std::to_string(frames),
                "LD_PRELOAD=" PRESENT_TIMES_LIBRARY, "PRESENT_TIMES_FILE=" + times});
    std::ifstream file(times);
    std::vector<double> stamps;
    for (long long t; file >> t;) stamps.push_back(double(t));
    std::vector<double> intervals;
    // Play only: from the frame after the first of play.
    for (size_t i = firstPlayFrame + 1; i < stamps.size(); ++i) intervals.push_back((stamps[i] - stamps[i - 1]) / 1000);
    if (intervals.size() < 100) {
        std::printf("window: too few frames presented (%zu)\n", intervals.size());
        return;
    }
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0, squares = 0;
    for (double v : intervals) sum += v;
    double mean = sum / double(intervals.size());
    for (double v : intervals) squares += (v - mean) * (v - mean);
    auto at = [&sorted](double share) { return sorted[std::min(sorted.size() - 1, size_t(share * double(sorted.size())))]; };
    size_t late = size_t(std::count_if(intervals.begin(), intervals.end(), [&](double v) { return v > 1.5 * at(0.5); }));
    std::printf("window       %zu intervals: median %.2f ms, mean %.2f, stdev %.2f, 1%% %.2f, 99%% %.2f, max %.2f; "
                "%zu over 1.5 x the median\n",
                intervals.size(), at(0.5), mean, std::sqrt(squares / double(intervals.size())), at(0.01), at(0.99),
                sorted.back(), late);
}

}  // namespace

int main() {
    char pattern[] = "/tmp/vorn_game_bench.XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string input = dir + "/play.txt";
    std::ofstream(input) << script();
    std::string checked = dir + "/orbifrost-checked";
    std::string build = std::string(VORN_BIN_DIR) + "/vorn build --debug " VORN_GAME_SOURCE_DIR "/orbifrost.vb -o " + checked;
    if (std::system(build.c_str()) != 0) {
        std::fprintf(stderr, "cannot build the game with checks on\n");
        return 1;
    }
    std::printf("a minute of scripted play (%d frames) on the virtual clock, medians of %d runs\n", playFrames, runs);
    Cost release = measure({std::string(VORN_BIN_DIR) + "/orbifrost"}, dir, input);
    report("release", release);
    Cost withChecks = measure({checked}, dir, input);
    report("with checks", withChecks);
    if (std::getenv("DISPLAY")) windowSpread(dir, input);
    else std::printf("window: no DISPLAY, not measured\n");
    std::string cleanup = "rm -rf " + dir;
    return std::system(cleanup.c_str()) == 0 && release.same && withChecks.same ? 0 : 1;
}
