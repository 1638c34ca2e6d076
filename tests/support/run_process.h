// Runs programs of the build as child processes and collects what they printed and how they ended.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal number when killed
    std::string out;
    std::string err;
};

// A program running beside the test, with standard input from /dev/null and its output kept in files.
// environment: NAME=VALUE settings added to (or replacing those of) this process's environment.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    ~ChildProcess();  // kills the program if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the end and collects the output.
    ProcessResult finish();
    // Ends the program at once, as a crash or a pulled cable would.
    void kill();
    // What the program has written to standard error so far.
    std::string errorSoFar() const;

private:
    std::string dir_;
    pid_t pid_ = -1;
    ProcessResult result_;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// A fresh empty folder for a test's files.
std::string makeTempDir();

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
