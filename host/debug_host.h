// The hook table a debugging host hands to execute. Slot order is fixed: outside hosts implement it by
// position.
#pragma once

class DebugHost {
public:
    virtual void resumed() = 0;
    virtual void suspended() = 0;
    virtual void statement(int position, const char* file) = 0;
    virtual void enterScope(void* frame, const char* function, const char* file) = 0;
    virtual void leaveScope() = 0;
    virtual void log(const char* text) = 0;
    virtual void message(const char* text, bool serious) = 0;
    virtual void reserved() = 0;  // never called

protected:
    ~DebugHost() = default;
};

// The hooks of the stand-alone executable: silent, except that a serious message is shown in an "Error!"
// box and written to standard error.
DebugHost& defaultDebugHost();
