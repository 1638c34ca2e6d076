// A private X server for a test: a virtual screen under Xvfb, made the display of this process.
#pragma once
#include <string>

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server, sets DISPLAY to it and makes SDL use it; false with a reason when it cannot.
    bool start(std::string& reason);
    // The server's process id; -1 before it started.
    int pid() const { return pid_; }

private:
    int pid_ = -1;
};
