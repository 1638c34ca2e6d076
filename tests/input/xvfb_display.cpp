#include "xvfb_display.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

bool XvfbDisplay::start(std::string& reason) {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        reason = "no pipe";
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with the test, however the test ends
        close(numberPipe[0]);
        std::string fd = std::to_string(numberPipe[1]);
        // -noreset: a server resets when its last client leaves, and refuses connections while it does, so
        // a test that opens the window system anew right after another closed it could find none.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(numberPipe[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(numberPipe[0]);
    if (pid_ < 0 || number.empty()) {
        reason = "Xvfb did not start (is it installed? tools/setup.sh installs it)";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}
