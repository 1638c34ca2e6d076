#include "startup/stop_signals.h"

#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "host/host_runtime.h"

namespace {

const int stopSignals[2] = {SIGINT, SIGTERM};

// A program that pumps messages acts on the end request within a frame and then shuts down; one that has
// not pumped this long after the signal is taken not to pump at all.
constexpr long pumpWaitNanoseconds = 250L * 1000 * 1000;
// The most the whole end may take, shutdown included, before the process is ended at once.
constexpr long endWaitNanoseconds = 1000L * 1000 * 1000;

std::atomic<int> receivedSignal{0};
std::atomic<bool> runOver{false};
sem_t wakeWatcher;  // posted by the handler (async-signal-safe) and at the end of the run

// From any thread, the watcher included (which blocks the signal), and from the handler.
[[noreturn]] void endAsSignalled(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);  // only if the signal could not end the process
}

void onStopSignal(int signal) {
    int first = 0;
    if (!receivedSignal.compare_exchange_strong(first, signal)) endAsSignalled(signal);
    sem_post(&wakeWatcher);
}

timespec after(const timespec& start, long nanoseconds) {
    timespec later = start;
    later.tv_nsec += nanoseconds;
    later.tv_sec += later.tv_nsec / 1000000000L;
    later.tv_nsec %= 1000000000L;
    return later;
}

// Waits until woken or the deadline has passed; true when woken.
bool waitForWake(const timespec* deadline) {
    for (;;) {
        if ((deadline ? sem_timedwait(&wakeWatcher, deadline) : sem_wait(&wakeWatcher)) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Waits for a signal, asks the run to end, and ends the process when the program does not pump or the run
// has not ended in time.
void* watch(void*) {
    waitForWake(nullptr);
    if (runOver) return nullptr;
    unsigned pumpsAtSignal = HostRuntime::pumpCount();
    HostRuntime::postRequest(HostRequest::End);
    timespec signalled;
    clock_gettime(CLOCK_REALTIME, &signalled);
    timespec pumpDeadline = after(signalled, pumpWaitNanoseconds), endDeadline = after(signalled, endWaitNanoseconds);
    if (!waitForWake(&pumpDeadline) && HostRuntime::pumpCount() != pumpsAtSignal) waitForWake(&endDeadline);
    if (!runOver) endAsSignalled(receivedSignal);
    return nullptr;
}

}  // namespace

StopSignals::StopSignals() {
    receivedSignal = 0;
    runOver = false;
    sem_init(&wakeWatcher, 0, 0);
    // The watcher takes no signal itself, so that the handler never interrupts its wait.
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    for (int signal : stopSignals) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    watching_ = pthread_create(&watcher_, nullptr, watch, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) {
        struct sigaction current;
        sigaction(stopSignals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;
        installed_[i] = sigaction(stopSignals[i], &action, &previous_[i]) == 0;
    }
}

StopSignals::~StopSignals() {
    stopWatching();
    for (int i = 0; i < 2; ++i)
        if (installed_[i]) sigaction(stopSignals[i], &previous_[i], nullptr);
    sem_destroy(&wakeWatcher);
}

void StopSignals::stopWatching() {
    if (!watching_) return;
    runOver = true;
    sem_post(&wakeWatcher);
    pthread_join(watcher_, nullptr);
    watching_ = false;
}

void StopSignals::endProcessIfStopped() {
    stopWatching();
    if (int signal = receivedSignal) endAsSignalled(signal);
}
