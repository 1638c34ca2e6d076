/*
 * Runs the multiplayer set-up dialog as its own event loop in a separate SDL window. run waits for
 * events in 50 ms slices and routes this window's events through handle, click and key. It keeps
 * other windows' events to push back afterwards, refreshes the game search and repaints, until
 * create or join sets result_. choose starts a SessionSearch for the picked connection, and
 * refresh merges its answers into listed_ and drops games that have gone silent. create and join
 * leave a Session in session_ for runSetupDialog to take.
 */
#include "net/dialog/setup_dialog.h"

#include <algorithm>

#include "host/message_box.h"
#include "net/dialog/dialog_painter.h"
#include "net/session/session.h"
#include "net/session/session_addresses.h"

namespace layout = dialog_layout;

namespace {

const char* const noConnection = "<no connection>";
const char* const localNetwork = "Local network (IPv4)";
const char* const noGames = "<no games found>";
const char* const errorTitle = "Network Error";
constexpr Uint32 refreshMilliseconds = 1000;
// Example: a game last heard at 0 ms is kept at the asking refresh at 2000 ms and removed at the
// one at 3000 ms.
constexpr Uint32 forgetMilliseconds = 2500;  // a game that stopped answering leaves the list
// Once the list is full, answers from games not yet listed are ignored.
constexpr size_t maxListed = 64;
// Events beyond this count are dropped rather than given back.
constexpr size_t maxEventsKept = 256;       // events of other windows, given back when the dialog ends

// The observer is static, so it can be set before any dialog exists; run calls it once per loop
// pass while no result is set.
std::function<void(SetupDialog&)>& frameObserver() {
    static std::function<void(SetupDialog&)> observer;
    return observer;
}

// The window an event belongs to; 0 for events of no window.
Uint32 eventWindow(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return event.key.windowID;
        case SDL_TEXTINPUT: return event.text.windowID;
        case SDL_MOUSEMOTION: return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.windowID;
        case SDL_MOUSEWHEEL: return event.wheel.windowID;
        default: return 0;
    }
}

// Whether a is before b in time, allowing for the tick counter wrapping.
bool before(Uint32 a, Uint32 b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

// Returns 0 whenever no session was produced, whatever run returned.
int runSetupDialog(std::unique_ptr<Session>& session) {
    SetupDialog dialog;
    int result = dialog.run();
    session = dialog.takeSession();
    return session ? result : 0;
}

void SetupDialog::setFrameObserver(std::function<void(SetupDialog&)> observer) {
    frameObserver() = std::move(observer);
}

SetupDialog::SetupDialog() {
    window_ = SDL_CreateWindow("Start Multiplayer Game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout::width,
                               layout::height, 0);
    // Without a window there is no painter, and run reports an error and returns 0.
    if (window_) painter_ = std::make_unique<DialogPainter>(window_);
    connections_.push_back(noConnection);
    // A temporary SessionSearch tests whether the local network can be searched at all.
    // noConnection is always at index 0, which choose treats as going back to no search.
    if (SessionSearch().ready()) connections_.push_back(localNetwork);
}

SetupDialog::~SetupDialog() {
    // The painter is destroyed first because it draws into the window and closes its font.
    painter_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<Session> SetupDialog::takeSession() { return std::move(session_); }

int SetupDialog::run() {
    if (!window_) {
        error("Unable to open the set-up window");
        return 0;
    }
    SDL_RaiseWindow(window_);
    // Text input is turned on so that SDL_TEXTINPUT events reach the name field; it is stopped
    // before run returns.
    SDL_StartTextInput();
    Uint32 self = SDL_GetWindowID(window_);
    std::vector<SDL_Event> others;
    reset();
    while (result_ < 0) {
        SDL_Event event;
        // The timeout keeps the loop turning, so refreshing and painting go on even when no events
        // arrive.
        bool waited = SDL_WaitEventTimeout(&event, 50) != 0;
        while (waited) {
            // SDL_QUIT is handled here and also kept, so it is still delivered after the dialog
            // ends.
            if (event.type == SDL_QUIT) {
                cancel();
                if (others.size() < maxEventsKept) others.push_back(event);
            } else if (eventWindow(event) == self) {
                handle(event);
            } else if (others.size() < maxEventsKept) {
                others.push_back(event);
            }
            // Draining stops as soon as a result is set, and the remaining events stay in SDL's
            // queue.
            waited = result_ < 0 && SDL_PollEvent(&event) != 0;
        }
        // Every pass collects answers, but a refresh asks again and expires games only once
        // nextRefresh_ is reached. before compares by signed difference: with nextRefresh_ at 0x10
        // and the ticks at 0xFFFFFFF0, the difference is negative, so a wrapped deadline still
        // counts as ahead.
        if (search_) refresh(!before(SDL_GetTicks(), nextRefresh_));
        if (result_ < 0 && frameObserver()) frameObserver()(*this);
        if (painter_) painter_->paint(*this);
    }
    SDL_StopTextInput();
    // The kept events are pushed back in the order they were received.
    for (SDL_Event& event : others) SDL_PushEvent(&event);
    return result_;
}

std::vector<std::string> SetupDialog::games() const {
    std::vector<std::string> names;
    for (const Listed& listed : listed_) names.push_back(listed.session.name);
    // The placeholder row is not in listed_, so clicks and keys can never select it.
    if (names.empty()) names.push_back(noGames);
    return names;
}

bool SetupDialog::enabled(DialogControl control) const {
    switch (control) {
        // Connection and Cancel are always enabled; Games also needs at least one listed game.
        case DialogControl::Games: return search_ && !listed_.empty();
        case DialogControl::Name:
        case DialogControl::Create: return search_ != nullptr;
        default: return true;
    }
}

void SetupDialog::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) cancel();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL reports 2 in clicks for a double-click, and click joins the game on it.
            if (event.button.button == SDL_BUTTON_LEFT) click(event.button.x, event.button.y, event.button.clicks);
            break;
        case SDL_KEYDOWN:
            key(event.key.keysym);
            break;
        case SDL_TEXTINPUT:
            if (focus_ == DialogControl::Name && enabled(DialogControl::Name)) {
                name_ += event.text.text;
                // The name is kept to at most maxNameLength bytes.
                if (name_.size() > session_wire::maxNameLength) name_.resize(session_wire::maxNameLength);
            }
            break;
        default:
            break;
    }
}

void SetupDialog::click(int x, int y, int clicks) {
    // Any click closes an open drop-down. A click on one of its rows chooses that connection and
    // ends there; any other click goes on to the controls beneath.
    if (dropDownOpen_) {
        dropDownOpen_ = false;
        for (int i = 0; i < static_cast<int>(connections_.size()); ++i) {
            if (layout::inside(layout::dropDownRow(i), x, y)) return choose(i);
        }
    }
    if (layout::inside(layout::connection, x, y)) {
        focus_ = DialogControl::Connection;
        dropDownOpen_ = true;
    } else if (layout::inside(layout::games, x, y) && enabled(DialogControl::Games)) {
        focus_ = DialogControl::Games;
        for (int i = 0; i < static_cast<int>(listed_.size()); ++i) {
            if (!layout::inside(layout::gameRow(i), x, y)) continue;
            selectedGame_ = i;
            if (clicks >= 2) join();
        }
    } else if (layout::inside(layout::name, x, y) && enabled(DialogControl::Name)) {
        focus_ = DialogControl::Name;
    } else if (layout::inside(layout::create, x, y) && enabled(DialogControl::Create)) {
        focus_ = DialogControl::Create;
        create();
    } else if (layout::inside(layout::cancel, x, y)) {
        cancel();
    }
}

void SetupDialog::key(const SDL_Keysym& key) {
    int connections = static_cast<int>(connections_.size());
    int listed = static_cast<int>(listed_.size());
    switch (key.sym) {
        case SDLK_ESCAPE:
            if (dropDownOpen_) dropDownOpen_ = false;
            else cancel();
            return;
        case SDLK_TAB:
            dropDownOpen_ = false;
            return moveFocus(key.mod & KMOD_SHIFT ? -1 : 1);
        case SDLK_UP:
        case SDLK_DOWN: {
            int step = key.sym == SDLK_UP ? -1 : 1;
            if (focus_ == DialogControl::Connection) {
                // The choice is clamped to the list, so Up at index 0 does nothing and does not
                // restart the search.
                int next = std::clamp(connection_ + step, 0, connections - 1);
                if (next != connection_) choose(next);
            } else if (focus_ == DialogControl::Games && listed > 0) {
                selectedGame_ = std::clamp(selectedGame_ + step, 0, listed - 1);
            }
            return;
        }
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            // Space is not handled for the name field here, so SDL_TEXTINPUT can add it to the
            // name and only Return or Enter creates from there.
            if (focus_ == DialogControl::Connection) dropDownOpen_ = !dropDownOpen_;
            else if (focus_ == DialogControl::Games && selectedGame_ >= 0) join();
            else if (focus_ == DialogControl::Name && key.sym != SDLK_SPACE) create();
            else if (focus_ == DialogControl::Create) create();
            else if (focus_ == DialogControl::Cancel) cancel();
            return;
        case SDLK_BACKSPACE:
            if (focus_ == DialogControl::Name && !name_.empty()) {
                // Whole UTF-8 characters: continuation bytes go with the byte that starts them.
                while (!name_.empty() && (static_cast<unsigned char>(name_.back()) & 0xC0) == 0x80) name_.pop_back();
                if (!name_.empty()) name_.pop_back();
            }
            return;
        default:
            return;
    }
}

void SetupDialog::moveFocus(int step) {
    const DialogControl order[] = {DialogControl::Connection, DialogControl::Games, DialogControl::Name,
                                   DialogControl::Create, DialogControl::Cancel};
    int count = static_cast<int>(std::size(order));
    // Disabled controls are skipped. Connection and Cancel are always enabled, so the loop ends.
    // With no search, Tab from Connection skips straight to Cancel.
    int at = static_cast<int>(std::find(order, order + count, focus_) - order);
    do at = (at + step + count) % count;
    while (!enabled(order[at]));
    focus_ = order[at];
}

void SetupDialog::choose(int index) {
    // Index 0, or any index out of range, returns the dialog to no connection.
    if (index <= 0 || index >= static_cast<int>(connections_.size())) return reset();
    connection_ = index;
    // The new search replaces any earlier one.
    search_ = std::make_unique<SessionSearch>();
    if (!search_->ready()) {
        error("Unable to open " + connections_[index]);
        return reset();
    }
    listed_.clear();
    selectedGame_ = -1;
    // Asks at once instead of waiting for the next refresh.
    refresh(true);
}

void SetupDialog::reset() {
    search_.reset();
    connection_ = 0;
    dropDownOpen_ = false;
    listed_.clear();
    selectedGame_ = -1;
    name_.clear();
    focus_ = DialogControl::Connection;
}

// Takes the answers that came; when asked to, forgets games that stopped answering and asks again.
void SetupDialog::refresh(bool ask) {
    Uint32 now = SDL_GetTicks();
    // An answer from a listed address and port replaces that entry and its time; an answer from
    // anywhere else is added.
    for (const FoundSession& found : search_->collect(0)) {
        auto same = std::find_if(listed_.begin(), listed_.end(), [&](const Listed& listed) {
            return listed.session.address == found.address && listed.session.port == found.port;
        });
        if (same != listed_.end()) *same = Listed{found, now};
        else if (listed_.size() < maxListed) listed_.push_back(Listed{found, now});
    }
    if (!ask) return;
    // The selection is kept by address and port, because removing entries shifts their indices.
    int selectedWas = selectedGame_;
    FoundSession selected = selectedWas >= 0 ? listed_[selectedWas].session : FoundSession();
    listed_.erase(std::remove_if(listed_.begin(), listed_.end(),
                                 [&](const Listed& listed) { return now - listed.seen > forgetMilliseconds; }),
                  listed_.end());
    selectedGame_ = -1;
    for (int i = 0; i < static_cast<int>(listed_.size()) && selectedWas >= 0; ++i) {
        if (listed_[i].session.address == selected.address && listed_[i].session.port == selected.port) selectedGame_ = i;
    }
    // Focus leaves the Games list once it becomes disabled.
    if (listed_.empty() && focus_ == DialogControl::Games) focus_ = DialogControl::Connection;
    search_->ask(localSearchAddresses(), sessionPort());
    nextRefresh_ = now + refreshMilliseconds;
}

void SetupDialog::create() {
    // With an empty name, a message box is shown and the dialog stays open.
    if (name_.empty()) {
        showMessageBox("Network Request", "Please enter a name for the new game");
        return;
    }
    session_ = Session::host(name_, sessionPort());
    if (!session_) return error("Unable to create new game");
    // 2 means a game was hosted and 1 that a game was joined; either value ends run's loop.
    result_ = 2;
}

void SetupDialog::join() {
    // The index is checked against listed_ as it is now.
    if (selectedGame_ < 0 || selectedGame_ >= static_cast<int>(listed_.size())) return;
    const FoundSession& game = listed_[selectedGame_].session;
    session_ = Session::join(game.name, game.address, game.port);
    if (!session_) return error("Unable to join game");
    result_ = 1;
}

void SetupDialog::error(const std::string& text) { showMessageBox(errorTitle, text); }
