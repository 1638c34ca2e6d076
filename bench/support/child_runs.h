// Whole programs timed from outside: a run's wall time, CPU time (user and system) and peak memory, and
// the stand-alone executables of Vorn Basic programs built for such runs.
#pragma once
#include <string>
#include <vector>

struct ChildRun {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long peakKilobytes = 0;  // the largest resident set the run had
    bool succeeded = false;  // started, and ended with status 0
};

// Runs executable with arguments; its environment is this process's with settings ("NAME=VALUE" each)
// added or replacing variables of the same name. With a user id (root only may give one) the child runs as
// that user, in the user's group, with no other groups.
ChildRun runChild(const std::string& executable, const std::vector<std::string>& arguments = {},
                  const std::vector<std::string>& settings = {}, int userId = -1, int groupId = -1);

// Writes source to folder/name.vb and builds folder/name with the build's vorn tool; the executable's path,
// or "" when the build failed.
std::string buildProgram(const std::string& folder, const std::string& name, const std::string& source);

// A new empty folder under the system's temporary folder, and its removal with everything in it.
std::string makeScratchFolder(const std::string& prefix);
void removeFolder(const std::string& folder);
