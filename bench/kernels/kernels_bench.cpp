// Compiled Vorn Basic beside Lua 5.4, LuaJIT and C (-O2), kernel by kernel. Each side runs the same
// algorithm on the same data (programs/NAME.vb, NAME.lua, NAME.luajit.lua where LuaJIT needs its own bit
// operations, NAME.c) and reports the CPU time of its work and a checksum. Every side runs several times;
// the table shows the medians and the speed-up of Vorn over each reference (reference time / Vorn time).
// A checksum that differs between runs or from Vorn's is an error: integers must agree exactly, and so must
// C's floats, which are single precision as Vorn's are; Lua computes floats in double precision, so its
// float checksums must agree to within 1e-3.
//
//   kernels_bench [--runs N] [--sides vorn,C] [KERNEL...]   (the sides: vorn, lua5.4, luajit, C)
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "host/debug_host.h"
#include "startup/command_registry.h"
#include "startup/linker.h"
#include "startup/runtime_interface.h"

namespace {

struct KernelInfo {
    const char* name;
    bool floatChecksum;  // computed from floats: Lua's double precision is compared with a tolerance
};

const KernelInfo kernels[] = {
    {"intloop", false}, {"floatmath", true}, {"sieve", false},   {"nbody", true},
    {"fib", false},     {"objects", false},  {"strings", false}, {"sort", false},
};

// One run of one side: CPU milliseconds of the work and its checksum.
struct Sample {
    double ms;
    long long checksum;
};

std::string programPath(const std::string& file) { return std::string(VORN_KERNEL_PROGRAMS) + "/" + file; }

bool exists(const std::string& path) { return std::ifstream(path).good(); }

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times a Vorn kernel by its DebugLog lines: "start" when the work begins, "result N" when it ends. The
// program runs on this thread, so this thread's CPU time between the two is the work's.
struct TimingHost final : DebugHost {
    double startMs = -1, endMs = -1;
    std::optional<long long> checksum;
    std::string error;

    void resumed() override {}
    void suspended() override {}
    void statement(int, const char*) override {}
    void enterScope(void*, const char*, const char*) override {}
    void leaveScope() override {}
    void log(const char* text) override {
        double now = threadCpuMs();
        std::string line = text;
        if (line == "start") startMs = now;
        else if (line.rfind("result ", 0) == 0) endMs = now, checksum = std::atoll(line.c_str() + 7);
    }
    void message(const char* text, bool serious) override {
        if (serious) error = text;
    }
    void reserved() override {}
};

std::vector<std::string> registeredNames() {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::vector<std::string> names;
    for (const CommandRegistry::Entry& e : registry.entries()) names.push_back(e.name);
    return names;
}

std::optional<Sample> runVorn(const std::string& name, std::string& error) {
    static const std::vector<std::string> names = registeredNames();
    std::string path = programPath(name + ".vb");
    vorn::CompileResult result = vorn::compileText(path, readText(path), names, {});
    if (!result.ok()) {
        error = result.errors[0].text();
        return std::nullopt;
    }
    RuntimeInterface* runtime = runtimeGetRuntime();
    LinkResult linked = linkModule(result.image.data(), result.image.size(), *runtime);
    if (linked.status != LinkResult::Linked) {
        error = "the module image does not link";
        return std::nullopt;
    }
    TimingHost host;
    runtime->execute(reinterpret_cast<ProgramEntry>(linked.code), "", &host);
    releaseCode(linked);
    if (!host.error.empty() || host.startMs < 0 || !host.checksum) {
        error = host.error.empty() ? "no start and result lines" : host.error;
        return std::nullopt;
    }
    return Sample{host.endMs - host.startMs, *host.checksum};
}

// Runs a command that prints "MS CHECKSUM" as its last line.
std::optional<Sample> runProgram(const std::string& command, std::string& error) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        error = "cannot start " + command;
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output = buffer;
    int status = pclose(pipe);
    Sample sample;
    if (status != 0 || std::sscanf(output.c_str(), "%lf %lld", &sample.ms, &sample.checksum) != 2) {
        error = command + ": " + output;
        return std::nullopt;
    }
    return sample;
}

struct Side {
    const char* title;
    std::string command;  // empty for Vorn, which runs in this process
};

std::vector<Side> sidesFor(const std::string& name) {
    std::string lua = programPath(name + ".lua");
    std::string luajit = exists(programPath(name + ".luajit.lua")) ? programPath(name + ".luajit.lua") : lua;
    return {
        {"vorn", ""},
        {"lua5.4", "lua5.4 " + lua},
        {"luajit", "luajit " + luajit},
        {"C -O2", std::string(VORN_C_KERNELS) + "/kernel_" + name},
    };
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool checksumsAgree(long long vorn, long long other, bool tolerant) {
    if (!tolerant) return vorn == other;
    return std::fabs(static_cast<double>(vorn - other)) <= 1e-3 * std::fabs(static_cast<double>(vorn));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int runs = 5;
    std::vector<std::string> chosen;
    std::string sidesWanted = "vorn,lua5.4,luajit,C";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--sides" && i + 1 < argc) sidesWanted = "vorn," + std::string(argv[++i]);
        else chosen.push_back(arg);
    }

    std::printf("CPU milliseconds, median of %d runs; speed-up = reference ms / vorn ms\n", runs);
    std::printf("goals: x lua5.4 >= 5, x luajit >= 1.0, x C >= 0.5 (within 2x of C)\n\n");
    std::printf("%-10s %9s %9s %9s %9s %9s %9s %9s  %s\n", "kernel", "vorn", "lua5.4", "luajit", "C -O2", "x lua5.4",
                "x luajit", "x C", "goals");
    bool failed = false;
    for (const KernelInfo& kernel : kernels) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), kernel.name) == chosen.end()) continue;
        std::vector<Side> sides = sidesFor(kernel.name);
        std::vector<double> medians;
        std::vector<std::string> problems;
        std::optional<long long> vornChecksum;
        for (size_t s = 0; s < sides.size(); ++s) {
            std::string title = sides[s].title;
            if (sidesWanted.find(title.substr(0, title.find(' '))) == std::string::npos) {
                medians.push_back(-1);
                continue;
            }
            std::vector<double> times;
            std::optional<long long> checksum;
            for (int run = 0; run < runs; ++run) {
                std::string error;
                std::optional<Sample> sample =
                    sides[s].command.empty() ? runVorn(kernel.name, error) : runProgram(sides[s].command, error);
                if (!sample) {
                    problems.push_back(std::string(sides[s].title) + " failed: " + error);
                    break;
                }
                if (checksum && *checksum != sample->checksum)
                    problems.push_back(std::string(sides[s].title) + " gives different checksums from run to run");
                checksum = sample->checksum;
                times.push_back(sample->ms);
            }
            medians.push_back(times.size() == static_cast<size_t>(runs) ? median(times) : -1);
            if (s == 0) vornChecksum = checksum;
            else if (checksum && vornChecksum) {
                bool tolerant = kernel.floatChecksum && sides[s].title[0] == 'l';
                if (!checksumsAgree(*vornChecksum, *checksum, tolerant))
                    problems.push_back(std::string("checksum mismatch: vorn ") + std::to_string(*vornChecksum) + ", " +
                                       sides[s].title + " " + std::to_string(*checksum));
            }
        }
        std::string goals;
        double vorn = medians[0];
        const double wanted[] = {5.0, 1.0, 0.5};
        double ratios[3];
        for (int r = 0; r < 3; ++r) {
            ratios[r] = vorn > 0 && medians[r + 1] > 0 ? medians[r + 1] / vorn : 0;
            if (medians[r + 1] >= 0 && ratios[r] < wanted[r]) goals += std::string(goals.empty() ? "missed: " : ", ") + sides[r + 1].title;
        }
        for (double ms : medians)
            if (ms >= 0 && ms < 100) problems.push_back("a side ran under 100 ms: the kernel is too small to time");
        std::string row = kernel.name;
        row.resize(10, ' ');
        char cell[32];
        for (double ms : medians) {
            if (ms >= 0) std::snprintf(cell, sizeof cell, " %9.1f", ms);
            else std::snprintf(cell, sizeof cell, " %9s", "-");
            row += cell;
        }
        for (int r = 0; r < 3; ++r) {
            if (medians[r + 1] >= 0) std::snprintf(cell, sizeof cell, " %8.2fx", ratios[r]);
            else std::snprintf(cell, sizeof cell, " %9s", "-");
            row += cell;
        }
        std::printf("%s  %s\n", row.c_str(), goals.empty() ? "met" : goals.c_str());
        for (const std::string& problem : problems) std::printf("    ERROR: %s\n", problem.c_str());
        if (!problems.empty()) failed = true;
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
