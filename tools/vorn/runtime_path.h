// Where the programs that come with the vorn tool lie: beside it.
#pragma once
#include <string>

std::string besideTool(const std::string& name);

// The runtime executable, vornrt.
std::string runtimeExecutablePath();
