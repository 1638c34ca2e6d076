/*
 * Starts a program as a child process with an adjusted environment and measures it from outside.
 * wait4 gives its user plus system CPU time and peak resident set, and a steady clock gives its
 * wall time. runChild uses posix_spawn, or a fork that changes to another user when a user id is
 * given. buildProgram, makeScratchFolder and removeFolder build Vorn programs into a temporary
 * folder through runChild and remove it afterwards.
 */
#include "support/child_runs.h"

#include <grp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// posix_spawn cannot change the user: a fork that gives up root before it runs the program.
pid_t startAs(int userId, int groupId, const char* executable, char* const* argv, char* const* envp) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The extra groups are cleared and the group set before setuid, because once the process is no
    // longer root they cannot be changed. Any failure ends the child with status 127, which
    // runChild reports as a failed run.
    if (setgroups(0, nullptr) == 0 && setgid(groupId) == 0 && setuid(userId) == 0) execve(executable, argv, envp);
    _exit(127);
}

}  // namespace

ChildRun runChild(const std::string& executable, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& settings, int userId, int groupId) {
    // A setting replaces a variable of the same name.
    auto named = [&settings](const std::string& entry) {
        for (const std::string& setting : settings)
            if (entry.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0) return true;
        return false;
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!named(*entry)) environment.push_back(*entry);
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    // These pointers point into environment and words, which must live until the child has
    // started.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{executable};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ChildRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (userId >= 0) {
        pid = startAs(userId, groupId, executable.c_str(), argv.data(), envp.data());
        if (pid < 0) return run;
    } else if (posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    // A failed wait returns run with its zeroes and succeeded false.
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // On Linux ru_maxrss is counted in kilobytes.
    run.peakKilobytes = usage.ru_maxrss;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string buildProgram(const std::string& folder, const std::string& name, const std::string& source) {
    std::string sourcePath = folder + "/" + name + ".vb", executable = folder + "/" + name;
    std::ofstream(sourcePath) << source;
    ChildRun build = runChild(std::string(VORN_BIN_DIR) + "/vorn", {"build", sourcePath, "-o", executable});
    return build.succeeded ? executable : std::string();
}

std::string makeScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

void removeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
