// Opening a document or starting a program for ExecFile. Programs are started directly with their
// arguments; anything else is handed to the desktop's document opener. No shell ever sees the text.
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/program_path.h"
#include "host/host_runtime.h"
#include "host/shell_command.h"

extern char** environ;

static bool isExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The path by which to start file when it names a program, or empty. A name with a folder is taken as it is;
// a bare name is looked for in the current folder first, as programs written for the original system
// expect, then along PATH.
static std::string programPath(const std::string& file) {
    if (file.find('/') != std::string::npos) return isExecutableFile(file) ? file : std::string();
    if (isExecutableFile(file)) return "./" + file;
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + file;  // an empty entry is the current folder
        if (isExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

bool HostRuntime::shellExecute(const std::string& command) {
    ShellCommand parts = splitShellCommand(command);
    if (parts.file.empty()) return false;
    std::string file = resolveProgramPath(parts.file);  // a path as programs write it
    std::vector<std::string> arguments;
    std::string program = programPath(file);
    if (!program.empty()) {
        arguments.push_back(program);
        for (std::string& argument : splitArguments(parts.parameters)) arguments.push_back(std::move(argument));
    } else {
        arguments = {"xdg-open", file};
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    children_.push_back(pid);
    return true;
}
