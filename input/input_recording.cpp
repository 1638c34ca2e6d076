/*
 * Opens a recording file for writing, replacing any earlier content, with a comment line at its
 * head; each write adds one script line and flushes it, and the destructor closes the file.
 */
#include "input/input_recording.h"

#include <cerrno>
#include <cstring>

std::unique_ptr<InputRecording> InputRecording::create(const std::string& path, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        reason = std::strerror(errno);
        return nullptr;
    }
    std::fputs("# Vorn Basic input recording: replay it with VORN_CLOCK=virtual VORN_INPUT=<this file>\n", file);
    std::fflush(file);
    return std::unique_ptr<InputRecording>(new InputRecording(file));
}

InputRecording::~InputRecording() { std::fclose(file_); }

void InputRecording::write(const ScriptedEvent& event) {
    std::fprintf(file_, "%s\n", scriptLine(event).c_str());
    std::fflush(file_);
}
