// A large Vorn Basic program made of many small functions of the usual shapes: loops, arithmetic, strings,
// arrays and objects.
#pragma once
#include <string>

std::string generatedProgram(int lines);
