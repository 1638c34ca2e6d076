// The asset set under test: written once per test run by the generator into a fresh folder.
#pragma once
#include <string>

namespace assettest {

// Runs the generator into a new temporary folder and returns it (empty on failure).
std::string generateInto(const std::string& name);
// The folder of the first run, made on first use.
const std::string& generatedAssets();

}  // namespace assettest
