// The compiler's speed and memory on large generated programs, as `vorn check` (reading, parsing and
// checking) and `vorn compile` (everything up to the module image) use them: CPU time and peak memory of
// the vorn process, less those of the same command on an empty program, per source line. Two sizes show
// whether the cost grows in proportion to the program.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "generated_program.h"
#include "support/child_runs.h"

namespace {

struct Usage {
    double cpuSeconds = 0;
    double peakBytes = 0;
    bool ok = false;
};

// Runs vorn with the arguments: CPU time (user and system) and peak resident memory.
Usage runVorn(const std::vector<std::string>& arguments) {
    ChildRun run = runChild(std::string(VORN_BIN_DIR) + "/vorn", arguments);
    return Usage{run.cpuSeconds, run.peakKilobytes * 1024.0, run.succeeded};
}

// The median CPU time and the peak memory of five runs.
Usage measure(const std::vector<std::string>& arguments) {
    std::vector<double> times;
    Usage result;
    for (int run = 0; run < 5; ++run) {
        Usage usage = runVorn(arguments);
        if (!usage.ok) return usage;
        times.push_back(usage.cpuSeconds);
        result.peakBytes = std::max(result.peakBytes, usage.peakBytes);
    }
    std::sort(times.begin(), times.end());
    result.cpuSeconds = times[2];
    result.ok = true;
    return result;
}

std::vector<std::string> commandFor(const std::string& command, const std::string& source) {
    if (command == "check") return {"check", source};
    return {"compile", source, "-o", "/tmp/vorn_compiler_bench.img"};
}

}  // namespace

int main() {
    const std::string empty = "/tmp/vorn_compiler_bench_empty.vb", program = "/tmp/vorn_compiler_bench.vb";
    std::ofstream(empty) << "\n";
    std::printf("%-8s %9s %12s %10s %14s\n", "command", "lines", "lines/s", "ms", "bytes/line");
    for (const char* command : {"check", "compile"}) {
        Usage base = measure(commandFor(command, empty));
        for (int lines : {100000, 400000}) {
            std::string text = generatedProgram(lines);
            std::ofstream(program) << text;
            int count = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            Usage usage = measure(commandFor(command, program));
            if (!base.ok || !usage.ok) {
                std::printf("%-8s %9d  failed\n", command, count);
                continue;
            }
            double seconds = std::max(usage.cpuSeconds - base.cpuSeconds, 1e-6);
            std::printf("%-8s %9d %12.0f %10.1f %14.0f\n", command, count, count / seconds, seconds * 1000,
                        (usage.peakBytes - base.peakBytes) / count);
            std::fflush(stdout);
        }
    }
    std::remove(empty.c_str());
    std::remove(program.c_str());
    std::remove("/tmp/vorn_compiler_bench.img");
    return 0;
}
