/*
 * Checks that a command line splits into a program and its parameters, that parameters split into
 * words with quotes grouping and shell syntax left as text, and that HostRuntime::shellExecute
 * starts programs directly and finds them by program-style paths. The shellExecute tests run
 * inside the runtime's execute with a RecordingDebugHost, then poll for the files the started
 * program makes, since that program runs beside the test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "host/host_runtime.h"
#include "host/shell_command.h"
#include "startup/runtime_interface.h"
#include "support/recording_debug_host.h"
#include "support/run_process.h"

TEST(ShellCommand, SplitsFileAndParameters) {
    struct Case {
        const char* command;
        const char* file;
        const char* parameters;
    } cases[] = {
        {"\"C:\\My Games\\editor.exe\"   -level 3  ", "C:\\My Games\\editor.exe", "-level 3"},
        {"  notes.txt", "notes.txt", ""},
        {"viewer  picture.png ", "viewer", "picture.png"},
        {"\"unclosed path", "\"unclosed path", ""},
        {"", "", ""},
    };
    // A quoted file keeps its spaces and drops its quotes, whitespace around both parts is
    // trimmed, and an unclosed quote leaves the whole text, quote included, as the file.
    for (const Case& c : cases) {
        ShellCommand split = splitShellCommand(c.command);
        EXPECT_EQ(split.file, c.file) << c.command;
        EXPECT_EQ(split.parameters, c.parameters) << c.command;
    }
}

TEST(ShellCommand, ArgumentsAreWordsNotShellSyntax) {
    // $(rm) and ;x come through as plain words, a pair of quotes gives one empty word, and blanks
    // alone give none.
    EXPECT_EQ(splitArguments("a  \"b c\" $(rm) ;x"), (std::vector<std::string>{"a", "b c", "$(rm)", ";x"}));
    EXPECT_EQ(splitArguments("\"\""), std::vector<std::string>{""});
    EXPECT_TRUE(splitArguments("   ").empty());
}

// A program started by path with a quoted parameter receives it as one argument; shell syntax stays text.
TEST(ShellExecute, StartsProgramsWithoutAShell) {
    // A static dir lets the lambda, which captures nothing, reach the folder.
    static std::string dir;
    dir = makeTempDir();
    RecordingDebugHost silent;
    runtimeGetRuntime()->execute([] {
        HostRuntime& host = *currentHost();
        EXPECT_FALSE(host.shellExecute("   "));
        EXPECT_TRUE(host.shellExecute("\"/usr/bin/touch\"  \"" + dir + "/made by exec\" " + dir + "/$(x);y "));
        // Up to 100 waits of 10 ms, about a second, for the second file, as the started program
        // runs on its own.
        for (int i = 0; i < 100 && access((dir + "/$(x);y").c_str(), F_OK) != 0; ++i) host.delay(10);
    }, "", &silent);
    struct stat info;
    EXPECT_EQ(stat((dir + "/made by exec").c_str(), &info), 0);
    EXPECT_EQ(stat((dir + "/$(x);y").c_str(), &info), 0);
}

// A program named as programs write paths (backslashes, any case) is found; so is a bare name in the current
// folder.
TEST(ShellExecute, FindsProgramsByProgramPaths) {
    static std::string dir;
    dir = makeTempDir();
    std::string script = "#!/bin/sh\ntouch \"$1\"\n";
    mkdir((dir + "/Tools").c_str(), 0755);
    for (const char* name : {"/Tools/Mark.sh", "/here.sh"}) {
        writeFile(dir + name, std::vector<unsigned char>(script.begin(), script.end()));
        chmod((dir + name).c_str(), 0755);
    }
    // The current folder is saved and restored at the end, since the bare name here.sh and the
    // files first and second are resolved in dir.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    RecordingDebugHost silent;
    runtimeGetRuntime()->execute([] {
        HostRuntime& host = *currentHost();
        // TOOLS\mark.sh must find Tools/Mark.sh despite the backslash and the case.
        EXPECT_TRUE(host.shellExecute("TOOLS\\mark.sh first"));
        EXPECT_TRUE(host.shellExecute("here.sh second"));
        for (int i = 0; i < 100 && (access("first", F_OK) != 0 || access("second", F_OK) != 0); ++i) host.delay(10);
    }, "", &silent);
    EXPECT_EQ(access((dir + "/first").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/second").c_str(), F_OK), 0);
    ASSERT_EQ(chdir(previous), 0);
}
