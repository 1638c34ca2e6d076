// The debugging host of `vorn run --debug`: follows the program's statements and scopes, writes DebugLog
// lines and runtime statistics to standard error, and reports a runtime error as FILE:LINE: MESSAGE with the
// chain of function calls that led to it.
#pragma once
#include <vector>

#include "host/debug_host.h"

class ConsoleDebugHost final : public DebugHost {
public:
    void resumed() override {}
    void suspended() override {}
    void statement(int position, const char* file) override;
    void enterScope(void* frame, const char* function, const char* file) override;
    void leaveScope() override;
    void log(const char* text) override;
    void message(const char* text, bool serious) override;
    void reserved() override {}

    // Set once the program has run off its end, so that the end message is not shown.
    void programReturned() { returned_ = true; }

private:
    struct Scope {
        const char* function;
        const char* file;
        int line;
    };
    std::vector<Scope> scopes_;
    bool returned_ = false;
};
