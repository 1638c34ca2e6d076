/*
 * Splits ExecFile text into a file and parameters, then splits the parameters into program
 * arguments; blanks are only spaces and tabs.
 */
#include "host/shell_command.h"

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

static std::string trimBlanks(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

ShellCommand splitShellCommand(const std::string& command) {
    std::string text = command;
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    text.erase(0, start);
    ShellCommand result;
    // For `  "My App" -x ` the file is My App and the parameters are -x.
    if (!text.empty() && text[0] == '"') {
        size_t close = text.find('"', 1);
        if (close == std::string::npos) {
            // Without a closing quote, the file keeps its leading quote.
            result.file = text;
        } else {
            result.file = text.substr(1, close - 1);
            result.parameters = trimBlanks(text.substr(close + 1));
        }
        return result;
    }
    size_t blank = text.find_first_of(" \t");
    if (blank == std::string::npos) {
        result.file = text;
    } else {
        result.file = text.substr(0, blank);
        result.parameters = trimBlanks(text.substr(blank + 1));
    }
    return result;
}

// A quote toggles grouping and marks an argument as present. For a "b c" "" the result is a, b c
// and an empty argument, and x"y z"w gives xy zw. A quote left open runs to the end.
std::vector<std::string> splitArguments(const std::string& parameters) {
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false, haveArgument = false;
    for (char c : parameters) {
        if (c == '"') {
            inQuotes = !inQuotes;
            haveArgument = true;
        } else if (isBlank(c) && !inQuotes) {
            if (haveArgument) arguments.push_back(current);
            current.clear();
            haveArgument = false;
        } else {
            current += c;
            haveArgument = true;
        }
    }
    if (haveArgument) arguments.push_back(current);
    return arguments;
}
