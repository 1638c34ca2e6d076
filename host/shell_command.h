// Splitting the text given to ExecFile into the file to open and its parameters.
#pragma once
#include <string>
#include <vector>

struct ShellCommand {
    std::string file;
    std::string parameters;  // trimmed of blanks
};

// A leading double quote delimits the file up to the next quote; otherwise the file ends at the first
// blank. Without a closing quote or a blank the whole text is the file.
ShellCommand splitShellCommand(const std::string& command);

// Splits parameters into program arguments at blanks; double quotes group words and are removed. No other
// character has a meaning: nothing here is ever handed to a shell.
std::vector<std::string> splitArguments(const std::string& parameters);
