// The compiler's speed (lines per second on a large generated program) and the speed of the code it makes,
// kernel by kernel beside the same algorithm in Lua 5.4 (lua5.4 on the PATH), with the ratio of the two.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "generated_program.h"
#include "host/debug_host.h"
#include "kernels.h"
#include "startup/command_registry.h"
#include "startup/linker.h"
#include "startup/runtime_interface.h"

namespace {

std::vector<std::string> registeredNames() {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::vector<std::string> names;
    for (const CommandRegistry::Entry& e : registry.entries()) names.push_back(e.name);
    return names;
}

// Keeps the program's DebugLog lines; everything else is ignored.
struct LogHost final : DebugHost {
    std::vector<std::string> lines;
    void resumed() override {}
    void suspended() override {}
    void statement(int, const char*) override {}
    void enterScope(void*, const char*, const char*) override {}
    void leaveScope() override {}
    void log(const char* text) override { lines.push_back(text); }
    void message(const char* text, bool serious) override {
        if (serious) std::fprintf(stderr, "runtime error: %s\n", text);
    }
    void reserved() override {}
};

void compileSpeed(const std::vector<std::string>& names) {
    std::string program = generatedProgram(20000);
    vorn::CompileOptions options;
    double best = 1e9;
    int lines = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = std::chrono::steady_clock::now();
        vorn::CompileResult result = vorn::compileText("generated.vb", program, names, options);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.ok()) {
            std::printf("generated program does not compile: %s\n", result.errors[0].text().c_str());
            return;
        }
        lines = result.lines;
        best = std::min(best, seconds);
    }
    std::printf("compile: %d lines in %.1f ms = %.0f lines/s\n", lines, best * 1000, lines / best);
}

// The milliseconds a "ms <n> ..." line reports, or -1.
long reportedMs(const std::string& line) {
    if (line.compare(0, 3, "ms ") != 0) return -1;
    return std::strtol(line.c_str() + 3, nullptr, 10);
}

long runVorn(const Kernel& kernel, const std::vector<std::string>& names) {
    vorn::CompileResult result = vorn::compileText("kernel.vb", kernel.vorn, names, {});
    if (!result.ok()) {
        std::printf("%s does not compile: %s\n", kernel.name, result.errors[0].text().c_str());
        return -1;
    }
    RuntimeInterface* runtime = runtimeGetRuntime();
    LinkResult linked = linkModule(result.image.data(), result.image.size(), *runtime);
    if (linked.status != LinkResult::Linked) return -1;
    LogHost host;
    runtime->execute(reinterpret_cast<ProgramEntry>(linked.code), "", &host);
    releaseCode(linked);
    return host.lines.empty() ? -1 : reportedMs(host.lines.back());
}

long runLua(const Kernel& kernel) {
    const char* path = "/tmp/vorn_compiler_bench.lua";
    std::ofstream(path) << kernel.lua;
    FILE* pipe = popen("lua5.4 /tmp/vorn_compiler_bench.lua 2>/dev/null", "r");
    if (!pipe) return -1;
    char line[256] = {};
    bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::remove(path);
    return read ? reportedMs(line) : -1;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> names = registeredNames();
    compileSpeed(names);
    std::printf("%-24s %10s %10s %8s\n", "kernel", "vorn ms", "lua ms", "ratio");
    // The best of three runs each: the machine is shared, and the best run is the least disturbed.
    for (int i = 0; i < kernelCount; ++i) {
        long vornMs = -1, luaMs = -1;
        for (int run = 0; run < 3; ++run) {
            long v = runVorn(kernels[i], names), l = runLua(kernels[i]);
            if (v >= 0 && (vornMs < 0 || v < vornMs)) vornMs = v;
            if (l >= 0 && (luaMs < 0 || l < luaMs)) luaMs = l;
        }
        if (vornMs < 0 || luaMs < 0) {
            std::printf("%-24s %10ld %10ld %8s\n", kernels[i].name, vornMs, luaMs, "n/a");
            continue;
        }
        std::printf("%-24s %10ld %10ld %7.1fx\n", kernels[i].name, vornMs, luaMs,
                    static_cast<double>(luaMs) / static_cast<double>(std::max(vornMs, 1L)));
    }
    return 0;
}
