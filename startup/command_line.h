// The program's command line as one text, program path first, and its split into program path and
// arguments.
#pragma once
#include <string>

// Rebuilds the text a user would have typed from the process's arguments: words containing blanks, and
// empty words, are put in double quotes.
std::string joinCommandLine(int argc, const char* const* argv);

// Everything after the program path: a path starting with a double quote ends at the next quote, any other
// at the first space; leading spaces are skipped first.
std::string programArguments(const std::string& commandLine);
