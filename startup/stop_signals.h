// SIGINT and SIGTERM during a run. While a StopSignals lives, either signal asks the run to end as a closed
// window does: a program that waits, flips or reads input sees that at its next pump and ends quietly with
// the usual shutdown, and the process then ends as the signal ends it (status 130 or 143). A program that
// does not pump (a loop that never waits) is given a moment, then the process is ended at once; a second
// signal ends it at once too. A signal that was ignored when the run started stays ignored.
#pragma once
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

class StopSignals {
public:
    StopSignals();
    ~StopSignals();  // the previous handlers come back
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // At the end of the run: when a signal ended it, the process ends as that signal ends it.
    void endProcessIfStopped();

private:
    void stopWatching();

    struct sigaction previous_[2];
    bool installed_[2] = {false, false};
    pthread_t watcher_;
    bool watching_ = false;
};
