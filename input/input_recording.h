// A recording of the input a run received (VORN_RECORD), written as a script: replayed with VORN_INPUT on
// the virtual clock it gives the same run. Each line goes out at once, so the file is whole however the
// run ends.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "input/input_script.h"

class InputRecording {
public:
    // Null, with the system's reason, when the file cannot be written.
    static std::unique_ptr<InputRecording> create(const std::string& path, std::string& reason);
    ~InputRecording();
    InputRecording(const InputRecording&) = delete;
    InputRecording& operator=(const InputRecording&) = delete;

    void write(const ScriptedEvent& event);

private:
    explicit InputRecording(std::FILE* file) : file_(file) {}

    std::FILE* file_;
};
