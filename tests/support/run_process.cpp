/*
 * Runs child processes for tests. ChildProcess spawns the program with posix_spawn, with standard
 * input from /dev/null and output sent to files in a private temporary folder. finish polls
 * waitpid until the child exits or the time limit passes, kills and reaps it on a timeout, then
 * reads both files into the result. After finish, pid_ is -1, so later calls return the stored
 * result_ and kill does nothing.
 */
#include "support/run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// This process's environment with the settings given added, replacing those of the same name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& settings) {
    std::vector<std::string> merged;
    // The name includes the '=', so "PATH=" does not match "PATHX=". An entry without '=' gives
    // npos+1, which is 0, and so an empty name.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
    for (char** entry = environ; *entry; ++entry) {
        bool replaced = false;
        for (const std::string& setting : settings) replaced = replaced || nameOf(setting) == nameOf(*entry);
        if (!replaced) merged.push_back(*entry);
    }
    // Settings go after the inherited entries, so each one replaces any entry of the same name.
    merged.insert(merged.end(), settings.begin(), settings.end());
    return merged;
}

// Polls until done() or the time is up; true when done.
template <class Done>
bool pollUntil(int timeoutSeconds, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

std::string makeTempDir() {
    char pattern[] = "/tmp/vorntest.XXXXXX";
    // mkdtemp fills in the X's and creates the folder; on failure the result is "/tmp".
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string writeProgram(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
    : dir_(makeTempDir()) {
    std::string outPath = dir_ + "/stdout", errPath = dir_ + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> settings = childEnvironment(environment);
    std::vector<char*> envp;
    // data() gives the char* that posix_spawn needs, and settings outlives the spawn call.
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    // With SETSIGDEF, the child starts with SIGINT and SIGTERM at their default actions even if
    // this process ignores them.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // posix_spawn does not search PATH, so argv[0] must be a path. A failed spawn leaves pid_ at
    // -1, and finish returns the default result with status -1.
    if (posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), envp.data()) != 0) {
        pid_ = -1;
        ended_ = true;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // The kill comes first, so the destructor never waits out the time limit, and finish then
    // reaps the child.
    kill();
    finish();
    unlink((dir_ + "/stdout").c_str());
    unlink((dir_ + "/stderr").c_str());
    rmdir(dir_.c_str());
}

bool ChildProcess::ended() {
    // With WNOHANG, waitpid returns 0 while the child runs; once it returns pid_, status_ holds
    // the exit status.
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
}

ProcessResult ChildProcess::finish(int timeoutSeconds) {
    if (pid_ <= 0) return result_;
    if (!pollUntil(timeoutSeconds, [this] { return ended(); })) {
        result_.timedOut = true;
        ::kill(pid_, SIGKILL);
        // A blocking wait after SIGKILL reaps the child and fills status_.
        waitpid(pid_, &status_, 0);
        ended_ = true;
    }
    pid_ = -1;
    // An exit with code 3 gives 3; death by signal 9 gives 137.
    result_.status = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    result_.out = readAll(dir_ + "/stdout");
    result_.err = readAll(dir_ + "/stderr");
    return result_;
}

void ChildProcess::kill() {
    if (pid_ > 0 && !ended()) ::kill(pid_, SIGKILL);
}

std::string ChildProcess::errorSoFar() const { return readAll(dir_ + "/stderr"); }

bool ChildProcess::waitForError(const std::string& text, int timeoutSeconds) {
    bool seen = false;
    pollUntil(timeoutSeconds, [&] {
        seen = errorSoFar().find(text) != std::string::npos;
        // Stops polling once the child is gone, so a program that ends without printing the text
        // does not wait out the time limit.
        return seen || pid_ <= 0 || ended();
    });
    return seen;
}

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         int timeoutSeconds) {
    // The temporary is destroyed only after finish has read the output, and its destructor then
    // removes the files.
    return ChildProcess(argv, environment).finish(timeoutSeconds);
}
