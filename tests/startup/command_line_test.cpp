/*
 * Checks how programArguments finds what follows the program path, quoted or not, with or without
 * a closing quote, and that a line built by joinCommandLine splits back into the same arguments.
 */
#include <gtest/gtest.h>

#include "startup/command_line.h"

TEST(CommandLine, ArgumentsFollowTheProgramPath) {
    struct Case {
        const char* commandLine;
        const char* arguments;
    } cases[] = {
        {"\"C:\\Games\\orb.exe\" level2   ", " level2   "},  // execute trims the blanks
        {"orb.exe", ""},
        {"\"C:\\Games\\orb.exe", ""},                      // no closing quote: no arguments
        {"   orb.exe -w  x", "-w  x"},
        {"\"a b\"c d", "c d"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(programArguments(c.commandLine), c.arguments) << c.commandLine;
}

TEST(CommandLine, JoinQuotesWordsWithBlanks) {
    const char* argv[] = {"/opt/my games/orb", "one", "two words", ""};
    std::string line = joinCommandLine(4, argv);
    // Only words with blanks, and the empty word, get quotes.
    EXPECT_EQ(line, "\"/opt/my games/orb\" one \"two words\" \"\"");
    // After a closing quote the rest is kept as is, leading blank included.
    EXPECT_EQ(programArguments(line), " one \"two words\" \"\"");
}
