// A debugging host for tests: records the messages and suspensions it is told about.
#pragma once
#include <string>
#include <vector>

#include "host/debug_host.h"

struct RecordingDebugHost final : DebugHost {
    std::vector<std::string> messages;  // serious ones start with "serious: "
    std::vector<std::string> logLines;
    int suspendedCalls = 0;
    int resumedCalls = 0;

    void resumed() override { ++resumedCalls; }
    void suspended() override { ++suspendedCalls; }
    void statement(int, const char*) override {}
    void enterScope(void*, const char*, const char*) override {}
    void leaveScope() override {}
    void log(const char* text) override { logLines.push_back(text); }
    void message(const char* text, bool serious) override {
        messages.push_back(std::string(serious ? "serious: " : "") + text);
    }
    void reserved() override {}
};
