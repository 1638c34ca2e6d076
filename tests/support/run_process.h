// Runs programs of the build as child processes and collects what they printed and how they ended. Every
// child has a time limit, so that a program that hangs fails its test instead of stalling the suite.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;        // exit status, or 128 + signal number when killed
    bool timedOut = false;  // killed for running past its time limit
    std::string out;
    std::string err;
};

// Long enough for any program the tests run on a busy machine; a hang still ends.
constexpr int processTimeLimitSeconds = 120;

// A program running beside the test, with standard input from /dev/null and its output kept in files, and
// SIGINT and SIGTERM taking their default course whatever this process does with them.
// environment: NAME=VALUE settings added to (or replacing those of) this process's environment.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    ~ChildProcess();  // kills the program if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the end and collects the output; a program still running after timeoutSeconds is killed.
    ProcessResult finish(int timeoutSeconds = processTimeLimitSeconds);
    // Ends the program at once, as a crash or a pulled cable would.
    void kill();
    // What the program has written to standard error so far.
    std::string errorSoFar() const;
    // Waits until standard error holds text; false when the program ended or the time ran out first.
    bool waitForError(const std::string& text, int timeoutSeconds = processTimeLimitSeconds);

private:
    bool ended();
    std::string dir_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    ProcessResult result_;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                         int timeoutSeconds = processTimeLimitSeconds);

// A fresh empty folder for a test's files.
std::string makeTempDir();

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

// Writes a program's source as dir/name and returns its path.
std::string writeProgram(const std::string& dir, const std::string& name, const std::string& text);
