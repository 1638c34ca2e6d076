// Opening a document or starting a program for ExecFile. Programs are started directly with their
// arguments; anything else is handed to the desktop's document opener. No shell ever sees the text.
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/host_runtime.h"
#include "host/shell_command.h"

extern char** environ;

static bool isProgram(const std::string& file) {
    if (file.find('/') == std::string::npos) {
        const char* path = getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            std::string candidate = dirs.substr(start, end - start) + "/" + file;
            if (access(candidate.c_str(), X_OK) == 0) return true;
            start = end + 1;
        }
        return false;
    }
    struct stat info;
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0;
}

bool HostRuntime::shellExecute(const std::string& command) {
    ShellCommand parts = splitShellCommand(command);
    if (parts.file.empty()) return false;
    std::vector<std::string> arguments;
    if (isProgram(parts.file)) {
        arguments.push_back(parts.file);
        for (std::string& argument : splitArguments(parts.parameters)) arguments.push_back(std::move(argument));
    } else {
        arguments = {"xdg-open", parts.file};
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    children_.push_back(pid);
    return true;
}
