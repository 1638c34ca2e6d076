// Shared by the socket and session tests: free loopback ports, raw peers that misbehave on purpose, and
// Vorn Basic programs run as real processes whose "> " log lines are the result.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/rt_string.h"
#include "free_port.h"
#include "support/run_process.h"

namespace net_test {

inline sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Sends bytes in one datagram to a loopback port from a socket of its own.
inline void sendDatagram(int port, const std::vector<uint8_t>& bytes) {
    int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in target = loopback(port);
    sendto(sender, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    close(sender);
}

// Bytes from a fixed seed, the same on every run.
inline std::vector<uint8_t> noise(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

inline RtString* arg(const std::string& text) { return newString(text); }
inline std::string take(RtString* string) { return takeString(string); }

// The lines a program logged with a leading "> ".
inline std::vector<std::string> loggedLines(const std::string& errorOutput) {
    std::vector<std::string> logged;
    std::istringstream lines(errorOutput);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("> ", 0) == 0) logged.push_back(line.substr(2));
    }
    return logged;
}

// A Vorn Basic program written into the current folder and run with `vorn run --debug` and arguments.
inline std::unique_ptr<ChildProcess> startProgram(const std::string& name, const std::string& source,
                                                  const std::vector<std::string>& arguments = {}) {
    std::ofstream(name + ".vb") << source;
    std::vector<std::string> argv = {std::string(VORN_BIN_DIR) + "/vorn", "run", "--debug", name + ".vb"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(argv);
}

// Runs a program to its end; its logged lines, with the whole error output in the failure message.
struct ProgramRun {
    ProcessResult result;
    std::vector<std::string> logged;
};

inline ProgramRun finishProgram(ChildProcess& program) {
    ProgramRun run{program.finish(), {}};
    run.logged = loggedLines(run.result.err);
    return run;
}

}  // namespace net_test
