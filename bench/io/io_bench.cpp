// Speed of the commands a program loops over when it loads or builds data: small reads and writes
// through the file buffer, lines, bank peeks and pokes, and the lookup of a path spelled in another case.
// Run with SDL_VIDEODRIVER=offscreen; prints one line per measurement.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/program_path.h"
#include "core/rt_string.h"
#include "host/host_runtime.h"
#include "io/bank_commands.h"
#include "io/filesystem_commands.h"
#include "io/stream_commands.h"
#include "startup/library_module.h"

namespace {

// Runs body once and times the whole call on the steady clock, so opening and closing the file are
// counted too; the time is then divided by operations, e.g. 0.5 s over 1 << 20 operations prints
// about 476.8 ns/op.
void measure(const char* name, int operations, const std::function<void()>& body) {
    auto start = std::chrono::steady_clock::now();
    body();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-34s %8.1f ns/op  (%d ops)\n", name, seconds * 1e9 / operations, operations);
}

}  // namespace

int main() {
    // The folder is emptied first so no file from an earlier run is found.
    std::string folder = std::filesystem::temp_directory_path() / "vorn_io_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/Data/Maps");
    // Relative names such as "lines.txt" and "Data\\Maps\\ints.bin" resolve inside the folder from
    // here on.
    std::filesystem::current_path(folder);
    HostRuntime* host = HostRuntime::create(nullptr, "", nullptr);
    // If the host or any module fails to start, the program exits with status 1.
    if (!host || !basic_create() || !stream_create() || !filesystem_create() || !bank_create()) {
        std::fprintf(stderr, "cannot start the modules\n");
        return 1;
    }

    constexpr int ints = 1 << 20;
    measure("WriteInt", ints, [] {
        int file = WriteFile(newString("Data\\Maps\\ints.bin"));
        for (int i = 0; i < ints; ++i) WriteInt(file, i);
        CloseFile(file);
    });
    measure("ReadInt", ints, [] {
        int file = ReadFile(newString("data\\maps\\INTS.BIN"));
        for (int i = 0; i < ints; ++i) ReadInt(file);
        CloseFile(file);
    });
    // The file is read one byte at a time, four reads for each int written.
    measure("ReadByte", ints * 4, [] {
        int file = ReadFile(newString("Data\\Maps\\ints.bin"));
        for (int i = 0; i < ints * 4; ++i) ReadByte(file);
        CloseFile(file);
    });

    constexpr int lines = 200000;
    // The file is written outside measure, so only reading is timed.
    int file = WriteFile(newString("lines.txt"));
    for (int i = 0; i < lines; ++i) WriteLine(file, newString("a line of forty characters, more or less"));
    CloseFile(file);
    measure("ReadLine (40 characters)", lines, [] {
        int file = ReadFile(newString("lines.txt"));
        while (!Eof(file)) releaseString(ReadLine(file));
        CloseFile(file);
    });

    constexpr int pokes = 1 << 22;
    int bank = CreateBank(4096);
    measure("PokeInt + PeekInt", pokes, [bank] {
        int sum = 0;
        for (int i = 0; i < pokes; ++i) {
            // Masking with 4092 keeps the offset a multiple of 4 between 0 and 4092, so the int
            // always fits in the 4096-byte bank; e.g. i = 1024 gives 4096 & 4092 = 0 and wraps.
            PokeInt(bank, (i * 4) & 4092, i);
            sum += PeekInt(bank, (i * 4) & 4092);
        }
        // The sum is used so the loop's peeks cannot be dropped as dead code.
        if (sum == 1) std::puts("");
    });
    measure("ResizeBank by 1 byte, to 1 MB", 1 << 20, [] {
        int growing = CreateBank(0);
        // Each step grows the bank by one byte, from 1 up to 1048576 bytes.
        for (int i = 1; i <= 1 << 20; ++i) ResizeBank(growing, i);
        FreeBank(growing);
    });
    measure("resolveProgramPath, miscased", 10000, [] {
        for (int i = 0; i < 10000; ++i) resolveProgramPath("DATA\\MAPS\\INTS.BIN");
    });

    // Modules are destroyed in the reverse of their creation order, and the host after them.
    bank_destroy();
    filesystem_destroy();
    stream_destroy();
    basic_destroy();
    HostRuntime::destroy(host);
    // The process leaves the folder before removing it.
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return 0;
}
