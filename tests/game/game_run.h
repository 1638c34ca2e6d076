// Scripted runs of the game for scenario tests: headless, on the virtual clock, with keys at given frames
// and chosen frames captured. A scenario either runs the game itself or starts play from a prepared state:
// a few statements run between the start-up and the title menu, the play after them being the game's own.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/pictures.h"
#include "support/run_process.h"

enum class Build { Debug, Release };

// A cell of the map changed for one scenario: the run reads a copy of the map file with it.
struct MapEdit {
    int screen, x, y, value;
};

// A file of the game's folder missing (size -1) or cut short to size bytes for one scenario.
struct FileChange {
    std::string file;
    long size;
};

struct Scenario {
    std::string prepare;  // Vorn statements; empty runs the game's own main program
    std::vector<MapEdit> mapEdits;
    std::vector<FileChange> fileChanges;
    std::string input;    // the input script, one event a line: "FRAME down CODE", "FRAME type TEXT", ...
    std::string capture;  // frames to capture: "1,120,300-305"
    int frames = 3000;    // the run ends after this many frames at the latest
};

struct ScenarioRun {
    ScenarioRun() = default;
    ScenarioRun(ScenarioRun&& other) noexcept;
    ScenarioRun& operator=(ScenarioRun&& other) noexcept;
    ~ScenarioRun();  // removes the run's folder

    ProcessResult process;
    std::string folder;             // the run's own files: the program, the script, captured frames
    std::vector<std::string> log;   // DebugLog lines, in a debug build

    // The picture shown by the nth Flip, if it was captured.
    const Picture& frame(int n) const;
    // Whether a log line begins with text.
    bool logged(const std::string& text) const;
    // Whether lines beginning with each of the texts were logged in this order (others between them).
    bool loggedInOrder(const std::vector<std::string>& texts) const;

private:
    mutable std::map<int, Picture> frames_;  // captured pictures once read
};

ScenarioRun runScenario(const Scenario& scenario, Build build);

// The scenario with checks on and as a release executable, side by side.
struct ScenarioRuns {
    ScenarioRun checked, release;
};
ScenarioRuns runBothBuilds(const Scenario& scenario);

// Whether both runs ended normally and captured the same pictures of the frames listed, with what failed.
::testing::AssertionResult bothRan(const ScenarioRuns& runs, const std::vector<int>& frames);

// The game's folder (pictures, sounds, map) and its pictures, whole or cut into cells.
const std::string& gameFolder();
const Picture& gameSheet(const std::string& file);
Picture gamePicture(const std::string& file, int cellWidth, int cellHeight, int frame);
// A text of the game's own font in style 1, 2 or 3 with its first character in text cell (column, row).
bool showsGameText(const Picture& frame, int style, int column, int row, const std::string& text);
