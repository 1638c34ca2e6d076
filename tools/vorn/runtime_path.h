// Where the runtime executable lies: beside the vorn tool.
#pragma once
#include <string>

std::string runtimeExecutablePath();
