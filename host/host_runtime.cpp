/*
 * Runs the single host. create starts SDL's video, timer and event subsystems and a hidden window,
 * and registers three user event types through which any thread can post suspend, resume and end
 * requests. pumpMessages drains the queue, turns those events into suspension, resumption or the
 * end of the run, and hands the rest to dispatch, which asks about closing and then offers each
 * event to the clients in order. create resets the process-wide host:: flags that the drivers
 * read. The forwarding methods reach the debugging host only while host::debugHost is set, and the
 * end request clears it.
 */
#include "host/host_runtime.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>

#include "core/clock.h"
#include "host/compose_cache.h"
#include "host/debug_host.h"
#include "host/message_box.h"
#include "host/video_drivers.h"

namespace host {
DebugHost* debugHost = nullptr;
bool suspended = false;
bool running = true;
int displayMode = NoDisplay;
bool ignoreMessages = false;
int framesShown = 0;
}  // namespace host

namespace {

// Atomic because postRequest, pumpCount and currentHost may run on other threads; it is set only
// once a host is fully built and cleared before that host is deleted.
std::atomic<HostRuntime*> instancePointer{nullptr};
std::string defaultTitle;
std::atomic<unsigned> pumps{0};
Uint32 firstRequestEvent = 0;  // three consecutive user event types: suspend, resume, end
std::atomic<bool> requestWaiting{false};  // a request posted since the last pump began

// Suspend, Resume and End are 0, 1 and 2, so a first registered type T gives the types T, T+1 and
// T+2.
Uint32 requestEventType(HostRequest request) { return firstRequestEvent + static_cast<Uint32>(request); }

constexpr Uint32 hostSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;

}  // namespace

HostRuntime* currentHost() { return instancePointer.load(); }

HostRuntime* HostRuntime::create(void* instance, const std::string& commandLine, DebugHost* debugHost) {
    // Only one host may exist at a time.
    if (instancePointer.load()) return nullptr;
    // Both must come before SDL's video starts, so they run before SDL_InitSubSystem.
    chooseVideoDrivers();
    useComposeCache();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the run handles SIGINT and SIGTERM itself
    if (SDL_InitSubSystem(hostSubsystems) != 0) {
        std::string reason = SDL_GetError();
        showMessageBox("Error", "Unable to open the window system: " + reason);
        return nullptr;
    }
    // Registered once per process and reused by every later host.
    if (!firstRequestEvent) firstRequestEvent = SDL_RegisterEvents(3);
    SDL_Window* window = SDL_CreateWindow(defaultTitle.empty() ? " " : defaultTitle.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    // SDL_RegisterEvents gives (Uint32)-1 when too few types are left; requests could not be
    // posted then, so nothing is created and the subsystems are shut again.
    if (!window || firstRequestEvent == static_cast<Uint32>(-1)) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(hostSubsystems);
        return nullptr;
    }
    // Drops anything queued before this host existed, so the first pump sees only its own events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Reset on each create, so a host made after an earlier one was destroyed does not inherit
    // that host's flags.
    host::debugHost = debugHost;
    host::displayMode = NoDisplay;
    host::suspended = false;
    host::ignoreMessages = false;
    host::running = true;
    host::framesShown = 0;
    auto* created = new HostRuntime(instance, window, commandLine);
    // Published only after construction, so other threads never see a half-built host.
    instancePointer.store(created);
    return created;
}

HostRuntime::HostRuntime(void* instance, SDL_Window* window, const std::string& commandLine)
    : instance_(instance), window_(window), commandLine_(commandLine), title_(defaultTitle) {}

void HostRuntime::setDefaultTitle(const std::string& title) { defaultTitle = title; }

void HostRuntime::destroy(HostRuntime* host) {
    if (!host) return;
    // Cleared before the delete, so currentHost gives null while the destructor closes drivers;
    // the input module's closeDriver then skips removeClient.
    instancePointer.store(nullptr);
    delete host;
}

HostRuntime::~HostRuntime() {
    // Timers and drivers go before the window and subsystems; each close does nothing unless that
    // driver is open.
    freeAllTimers();
    closeAudio(audio());
    closeFileSystem(fileSystem_.get());
    closeInput(input());
    reapChildren();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(hostSubsystems);
}

void HostRuntime::postRequest(HostRequest request) {
    // Ignored when no host exists or the event types were never registered.
    if (!instancePointer.load() || !firstRequestEvent) return;
    SDL_Event event{};
    event.type = requestEventType(request);
    SDL_PushEvent(&event);
    requestWaiting.store(true);
}

unsigned HostRuntime::pumpCount() { return pumps.load(); }

bool HostRuntime::pumpMessages() {
    // Cleared first: a request posted while this pump drains sets the flag again, so requestQueued
    // still reports it.
    requestWaiting.store(false);
    // Relaxed, since other threads only watch the count change.
    pumps.fetch_add(1, std::memory_order_relaxed);
    SDL_Event event;
    for (;;) {
        // While suspended and still running, the pump blocks until the next event, so a suspended
        // program sleeps here until a resume or end request. Once running is false it only polls,
        // drains and returns.
        if (host::suspended && host::running) {
            SDL_WaitEvent(&event);
        } else if (!SDL_PollEvent(&event)) {
            // The queue is empty: finished child processes are reaped and the clients' pumped
            // hooks run before the result is given.
            reapChildren();
            for (size_t i = 0; i < clients_.size(); ++i)
                if (clients_[i]->pumped) clients_[i]->pumped();
            return host::running;
        }
        if (event.type == requestEventType(HostRequest::Suspend)) {
            // Repeated requests are ignored: Suspend acts only when running and Resume only when
            // suspended.
            if (!host::suspended) requestSuspend();
        } else if (event.type == requestEventType(HostRequest::Resume)) {
            if (host::suspended) requestResume();
        } else if (event.type == requestEventType(HostRequest::End)) {
            // The debugging host is dropped first, so later forwarding does nothing; the loop
            // keeps draining and then returns false.
            host::debugHost = nullptr;
            host::running = false;
        } else {
            dispatch(event);
        }
    }
}

bool HostRuntime::requestQueued() const { return !host::running || requestWaiting.load(); }

bool HostRuntime::delay(int milliseconds) {
    constexpr uint64_t slice = 100000;  // the longest wait between two pumps
    Clock& clock = runClock();
    // Negative waits count as zero, and the clock runs in microseconds. For delay(250) the pumps
    // come at 0, 100, 200 and 250 ms, and then the call returns true; delay(0) pumps once. Less
    // than 1 ms left counts as done.
    uint64_t end = clock.now() + static_cast<uint64_t>(std::max(milliseconds, 0)) * 1000;
    for (;;) {
        if (!pumpMessages()) return false;
        uint64_t now = clock.now();
        if (now + 1000 > end) return true;
        clock.waitUntil(std::min(end, now + slice));
    }
}

void HostRuntime::dispatch(const SDL_Event& event) {
    // While set, every event is dropped, close requests included.
    if (host::ignoreMessages) return;
    bool closeRequest = event.type == SDL_QUIT ||
                        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    if (closeRequest) {
        // A cancelled close is dropped and never reaches the clients.
        if (!closePrompt_.empty() && !confirmBox(title_, closePrompt_)) return;
        // An accepted close posts End and is still offered to the clients.
        postRequest(HostRequest::End);
    }
    // The first client that returns true stops the rest.
    for (size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i]->event && clients_[i]->event(event)) return;
}

void HostRuntime::setTitle(const std::string& title, const std::string& closePrompt) {
    title_ = title;
    closePrompt_ = closePrompt;
    SDL_SetWindowTitle(window_, title.c_str());
}

void HostRuntime::addClient(const HostClient& client) {
    // Clients are compared by address, so adding the same one again changes nothing.
    if (std::find(clients_.begin(), clients_.end(), &client) == clients_.end()) clients_.push_back(&client);
}

void HostRuntime::removeClient(const HostClient& client) {
    // Removes by address; removing an absent client does nothing.
    clients_.erase(std::remove(clients_.begin(), clients_.end(), &client), clients_.end());
}

void HostRuntime::suspendClients() {
    for (size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i]->suspend) clients_[i]->suspend();
}

void HostRuntime::resumeClients() {
    for (size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i]->resume) clients_[i]->resume();
}

void HostRuntime::runtimeError(const char* text) {
    // Does nothing once the end request has been processed. End is queued before suspending, so a
    // pump that then waits while suspended finds it and the run ends.
    if (!host::debugHost) return;
    postRequest(HostRequest::End);
    if (!host::suspended) requestSuspend();
    // Checked again because the suspension in between runs the clients' and the debugging host's
    // hooks.
    if (host::debugHost) host::debugHost->message(text, true);
}

void HostRuntime::endWithMessage(const char* text) {
    if (!host::debugHost) return;
    postRequest(HostRequest::End);
    if (!host::suspended) requestSuspend();
    // As runtimeError, but the message is passed as not serious.
    if (host::debugHost) host::debugHost->message(text, false);
}

void HostRuntime::debugLog(const char* text) {
    if (host::debugHost) host::debugHost->log(text);
}

void HostRuntime::statement(int position, const char* file) {
    if (host::debugHost) host::debugHost->statement(position, file);
}

void HostRuntime::enterScope(void* frame, const char* function, const char* file) {
    if (host::debugHost) host::debugHost->enterScope(frame, function, file);
}

void HostRuntime::leaveScope() {
    if (host::debugHost) host::debugHost->leaveScope();
}

void HostRuntime::suspend() {
    // The clients suspend before the flag is set; resume clears it only after they resume.
    suspendClients();
    host::suspended = true;
    // In full screen the cursor is shown while suspended and hidden again on resume.
    if (host::displayMode == FullScreen) SDL_ShowCursor(SDL_ENABLE);
    if (host::debugHost) host::debugHost->suspended();
}

void HostRuntime::resume() {
    if (host::displayMode == FullScreen) SDL_ShowCursor(SDL_DISABLE);
    resumeClients();
    host::suspended = false;
    if (host::debugHost) host::debugHost->resumed();
}

void HostRuntime::requestSuspend() {
    if (host::displayMode == FullScreen) SDL_MinimizeWindow(window_);  // the focus loss then suspends
    else suspend();
}

void HostRuntime::requestResume() {
    if (host::displayMode == FullScreen) {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);  // the focus gain then resumes
    } else {
        resume();
    }
}

void HostRuntime::reapChildren() {
    // With WNOHANG, waitpid gives 0 for a child still running, so that pid stays. The pid of an
    // ended child, or -1 for an error, removes it.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                    children_.end());
}
