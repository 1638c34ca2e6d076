/*
 * Builds a command-line text from argument words and drops its first word: joinCommandLine quotes
 * empty words and words containing spaces or tabs.
 */
#include "startup/command_line.h"

std::string joinCommandLine(int argc, const char* const* argv) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        if (i > 0) text += ' ';
        // For example, app, my file and an empty word give: app "my file" "".
        if (word.empty() || word.find_first_of(" \t") != std::string::npos) text += '"' + word + '"';
        else text += word;
    }
    return text;
}

std::string programArguments(const std::string& commandLine) {
    size_t start = commandLine.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    size_t end = commandLine[start] == '"' ? commandLine.find('"', start + 1) : commandLine.find(' ', start);
    // No closing quote, or no space after the path, means no arguments. An unquoted path drops
    // only one space, so app  x gives " x".
    return end == std::string::npos ? std::string() : commandLine.substr(end + 1);
}
