// The host: the one window, the message pump, the running/suspended/ended state, and the forwarding of
// errors and debug events to the debugging host.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "host/driver_slot.h"

class DebugHost;
class FrameTimer;
class AudioDriver;
class FileSystem;
class InputDriver;

enum class HostRequest { Suspend, Resume, End };

// A module's hooks into the host; any of them may be null.
struct HostClient {
    bool (*event)(const SDL_Event& event);  // every window event the host does not keep; true when taken
    void (*suspend)();                      // the program is suspended, or a display mode switch begins
    void (*resume)();                       // the program resumes, or a display mode switch ended
    void (*pumped)();                       // a pump found no more events
};

enum DisplayModeKind { NoDisplay = 0, ScaledWindow = 1, Window = 2, FullScreen = 3 };

class HostRuntime {
public:
    // Null when a host already exists or the window system cannot be started.
    static HostRuntime* create(void* instance, const std::string& commandLine, DebugHost* debugHost);
    static void destroy(HostRuntime* host);
    // The title of the window until AppTitle gives one: the program's name.
    static void setDefaultTitle(const std::string& title);
    // Posts a request to the window; callable from any thread; ignored when no host exists.
    static void postRequest(HostRequest request);
    // How many times the program has pumped messages; read from any thread to see whether it still does.
    static unsigned pumpCount();

    // Drains pending events without waiting (or waits while suspended); false once the program is to end.
    bool pumpMessages();
    // Whether a request was posted since the last pump began, or the program is to end: a look that, unlike
    // pumpMessages, does not read the display connection.
    bool requestQueued() const;
    // Waits, pumping at least once and at least every 100 ms; false once the program is to end.
    bool delay(int milliseconds);

    void setTitle(const std::string& title, const std::string& closePrompt);
    const std::string& title() const { return title_; }
    const std::string& closePrompt() const { return closePrompt_; }
    const std::string& commandLine() const { return commandLine_; }
    // Opens a document or starts a program by name, with no shell in between.
    bool shellExecute(const std::string& command);

    // Frame timers of the Timer commands, owned by the host, which frees any left at its destruction. A
    // timer's handle is its address; findTimer gives null for a handle that is not a live timer.
    FrameTimer* createTimer(int hertz);
    FrameTimer* findTimer(int handle) const;
    void freeTimer(FrameTimer* timer);

    // The sound engine (see AudioDriver::open), the file commands' file system, and the keyboard, mouse and
    // joysticks, each opened by its module through the host (host/driver_slot.h): null when one is open
    // already or it cannot start. Closing does nothing unless the argument is the open one.
    using AudioSlot = DriverSlot<AudioDriver, uint64_t>;
    using FileSystemSlot = DriverSlot<FileSystem>;
    using InputSlot = DriverSlot<InputDriver, HostRuntime&>;
    AudioDriver* openAudio(uint64_t programStart) { return audio_.open(programStart); }
    void closeAudio(AudioDriver* audio) { audio_.close(audio); }
    AudioDriver* audio() const { return audio_.get(); }
    FileSystem* openFileSystem() { return fileSystem_.open(); }
    void closeFileSystem(FileSystem* fileSystem) { fileSystem_.close(fileSystem); }
    InputDriver* openInput() { return input_.open(*this); }
    void closeInput(InputDriver* input) { input_.close(input); }
    InputDriver* input() const { return input_.get(); }
    // In FullScreen, read the keyboard exclusively and the mouse by relative motion (the input module acts
    // on it).
    bool directInputEnabled() const { return directInputEnabled_; }
    void setDirectInputFlag(bool enabled) { directInputEnabled_ = enabled; }

    // What modules ask of the host besides their drivers. A client is added once however often it is added,
    // and is called in the order of adding.
    void addClient(const HostClient& client);
    void removeClient(const HostClient& client);
    // The clients' parts of suspension and resumption, also run around display mode switches.
    void suspendClients();
    void resumeClients();

    void runtimeError(const char* text);      // serious: shown, and the program is to end
    void endWithMessage(const char* text);    // not serious: the default host shows nothing
    void debugLog(const char* text);
    void statement(int position, const char* file);
    void enterScope(void* frame, const char* function, const char* file);
    void leaveScope();

    void suspend();
    void resume();
    void requestSuspend();
    void requestResume();

    SDL_Window* window() const { return window_; }
    void* instance() const { return instance_; }

private:
    HostRuntime(void* instance, SDL_Window* window, const std::string& commandLine);
    ~HostRuntime();
    void dispatch(const SDL_Event& event);
    void reapChildren();
    void freeAllTimers();

    void* instance_;
    SDL_Window* window_;
    std::string commandLine_;
    std::string title_;
    std::string closePrompt_;
    std::vector<int> children_;  // processes started by shellExecute, reaped once they end
    HandleTable<FrameTimer> timers_;  // owned
    AudioSlot audio_;
    FileSystemSlot fileSystem_;
    InputSlot input_;
    bool directInputEnabled_ = false;
    std::vector<const HostClient*> clients_;
};

HostRuntime* currentHost();

// Process-wide host state, read by the window handling and the drivers.
namespace host {
extern DebugHost* debugHost;  // cleared when the end request is processed
extern bool suspended;
extern bool running;
extern int displayMode;       // a DisplayModeKind
extern bool ignoreMessages;   // set around mode switches, suspension and resumption
extern int framesShown;       // Flips done in this run: the frames of scripted input and of capture
}  // namespace host
