/*
 * Reads the VORN_* environment variables that make a run deterministic and checks them all. Only
 * then does it put the virtual clock, scripted input, input recording, frame capture and frame
 * limit in place; removeRunSettings takes them down again. Each reader fills part of a RunSettings
 * and reports its problem as a text. The readers run in a fixed order and stop at the first
 * failure.
 */
#include "startup/run_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/clock.h"
#include "core/virtual_clock.h"
#include "graphics/shown_frames.h"
#include "input/input_feed.h"
#include "input/input_recording.h"
#include "input/input_script.h"

namespace {

// Every variable read here; all are removed from the environment after reading, whether it
// succeeded or not.
const char* const settingNames[] = {"VORN_CLOCK", "VORN_INPUT", "VORN_RECORD", "VORN_CAPTURE", "VORN_CAPTURE_FRAMES", "VORN_FRAMES"};

// What the environment asked for, read and checked before anything is put in place.
struct RunSettings {
    bool virtualClock = false;
    bool scripted = false;
    std::vector<ScriptedEvent> script;
    std::unique_ptr<InputRecording> recording;
    std::string captureFolder;
    FrameList capturedFrames;
    // Stays true, so every shown frame is captured, unless VORN_CAPTURE_FRAMES gives a list.
    bool everyFrame = true;
    // Stays 0 when VORN_FRAMES is unset and is passed to endAfterFrames as it is.
    int lastFrame = 0;
};

// The variable's value; empty when it is not set.
std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool readTextFile(const std::string& path, std::string& text, std::string& reason) {
    struct stat info;
    // stat comes first, so a folder or device named by the path is reported as "not a file"
    // instead of being read.
    if (stat(path.c_str(), &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "not a file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    text = contents.str();
    return true;
}

bool readClock(RunSettings& settings, std::string& problem) {
    std::string clock = setting("VORN_CLOCK");
    // Only the exact text virtual is accepted; an unset variable keeps the current clock.
    settings.virtualClock = clock == "virtual";
    if (clock.empty() || settings.virtualClock) return true;
    problem = "VORN_CLOCK: '" + clock + "' is not a clock; the one to choose is virtual";
    return false;
}

bool readScript(RunSettings& settings, std::string& problem) {
    std::string path = setting("VORN_INPUT");
    if (path.empty()) return true;
    std::string text, reason;
    if (!readTextFile(path, text, reason)) {
        problem = "VORN_INPUT: cannot read " + path + ": " + reason;
        return false;
    }
    ScriptProblem bad;
    if (!parseInputScript(text, settings.script, bad)) {
        problem = "VORN_INPUT: " + path + ":" + std::to_string(bad.line) + ": " + bad.text;
        return false;
    }
    settings.scripted = true;
    return true;
}

bool readCapturedFrames(RunSettings& settings, std::string& problem) {
    std::string list = setting("VORN_CAPTURE_FRAMES");
    if (list.empty()) return true;
    std::string reason;
    // The list is refused here, before the folder is made, when no folder is given.
    if (setting("VORN_CAPTURE").empty()) {
        problem = "VORN_CAPTURE_FRAMES: set without VORN_CAPTURE, the folder to write the frames to";
        return false;
    }
    if (!settings.capturedFrames.parse(list, reason)) {
        problem = "VORN_CAPTURE_FRAMES: " + reason;
        return false;
    }
    settings.everyFrame = false;
    return true;
}

bool readLastFrame(RunSettings& settings, std::string& problem) {
    std::string frames = setting("VORN_FRAMES");
    if (frames.empty()) return true;
    const char* end = frames.data() + frames.size();
    // from_chars rejects leading spaces and a plus sign, and stop == end rejects trailing text: 10
    // gives 10 frames, while 10x, 0 and -3 are refused.
    auto [stop, error] = std::from_chars(frames.data(), end, settings.lastFrame);
    if (error == std::errc() && stop == end && settings.lastFrame >= 1) return true;
    problem = "VORN_FRAMES: '" + frames + "' is not a number of frames (a whole number from 1)";
    return false;
}

bool readCaptureFolder(RunSettings& settings, std::string& problem) {
    std::string folder = setting("VORN_CAPTURE");
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // After create_directories, is_directory confirms that the path really is a folder, and access
    // then checks that it can be written.
    if (!error && !std::filesystem::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (!error && access(folder.c_str(), W_OK) != 0) error = std::error_code(errno, std::generic_category());
    if (error) {
        problem = "VORN_CAPTURE: cannot write frames to the folder " + folder + ": " + error.message();
        return false;
    }
    settings.captureFolder = folder;
    return true;
}

bool readRecording(RunSettings& settings, std::string& problem) {
    std::string path = setting("VORN_RECORD");
    if (path.empty()) return true;
    std::string reason;
    settings.recording = InputRecording::create(path, reason);
    if (settings.recording) return true;
    problem = "VORN_RECORD: cannot write " + path + ": " + reason;
    return false;
}

}  // namespace

bool installRunSettings(std::string& problem) {
    RunSettings settings;
    // The folder and the recording are made last, once everything else is known to be right.
    bool read = readClock(settings, problem) && readScript(settings, problem) &&
                readCapturedFrames(settings, problem) && readLastFrame(settings, problem) &&
                readCaptureFolder(settings, problem) && readRecording(settings, problem);
    for (const char* name : settingNames) unsetenv(name);
    if (!read) return false;

    // A recording is made on virtual time held to the wall clock's pace, so that its replay on the
    // virtual clock sees the same times.
    bool recorded = settings.recording != nullptr;
    // For example, VORN_CLOCK=virtual gives VirtualClock(false), and VORN_RECORD alone gives
    // VirtualClock(true), paced by the wall clock. With neither set, the clock is left as it is.
    if (settings.virtualClock || recorded) useClock(std::make_unique<VirtualClock>(!settings.virtualClock));
    if (settings.scripted) inputFeed().useScript(std::move(settings.script));
    if (recorded) inputFeed().recordTo(std::move(settings.recording));
    if (!settings.captureFolder.empty()) captureFrames(settings.captureFolder, settings.capturedFrames, settings.everyFrame);
    // Called on every run, with 0 when no limit is set.
    endAfterFrames(settings.lastFrame);
    return true;
}

void removeRunSettings() {
    // Undoes installRunSettings: the clock is dropped, the input feed is cleared, and the frame
    // capture and limit settings are cleared.
    useClock(nullptr);
    inputFeed().clear();
    clearShownFrameSettings();
}
