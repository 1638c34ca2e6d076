// Runs a program of the build as a child process and collects what it printed and how it ended.
#pragma once
#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal number when killed
    std::string out;
    std::string err;
};

ProcessResult runProcess(const std::vector<std::string>& argv);

// A fresh empty folder for a test's files.
std::string makeTempDir();

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
