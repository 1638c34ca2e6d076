// The set-up dialog of StartNetGame, in a window of its own: choose the connection, then create a new game
// under a name or join one of the games in progress found on the local network (the list is refreshed every
// second). Mouse and keyboard both work: Tab moves between controls, the arrow keys choose, Enter creates
// or joins, Escape cancels.
#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/dialog/dialog_layout.h"
#include "net/session/session_search.h"

class Session;
class DialogPainter;

// Runs the dialog; 0 cancelled or failed, 1 joined, 2 hosted, with the session that was opened.
int runSetupDialog(std::unique_ptr<Session>& session);

class SetupDialog {
public:
    SetupDialog();
    ~SetupDialog();
    SetupDialog(const SetupDialog&) = delete;
    SetupDialog& operator=(const SetupDialog&) = delete;

    // Shows the dialog until it ends; the result as runSetupDialog's.
    int run();
    std::unique_ptr<Session> takeSession();

    // Called once per frame of every dialog run, after its events are handled: how tests and automation
    // drive the dialog through the window's own events.
    static void setFrameObserver(std::function<void(SetupDialog&)> observer);

    // What the dialog shows.
    SDL_Window* window() const { return window_; }
    const std::vector<std::string>& connections() const { return connections_; }
    int connection() const { return connection_; }
    bool dropDownOpen() const { return dropDownOpen_; }
    std::vector<std::string> games() const;  // "<no games found>" when none
    int selectedGame() const { return selectedGame_; }
    const std::string& newGameName() const { return name_; }
    DialogControl focus() const { return focus_; }
    bool enabled(DialogControl control) const;

    // Handles one event of the dialog's window.
    void handle(const SDL_Event& event);

private:
    void click(int x, int y, int clicks);
    void key(const SDL_Keysym& key);
    void moveFocus(int step);
    void choose(int connection);
    void reset();
    void refresh(bool ask);
    void create();
    void join();
    void cancel() { result_ = 0; }
    void error(const std::string& text);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<DialogPainter> painter_;
    std::vector<std::string> connections_;
    int connection_ = 0;
    bool dropDownOpen_ = false;
    std::unique_ptr<SessionSearch> search_;  // while a connection is chosen
    struct Listed {
        FoundSession session;
        Uint32 seen = 0;  // when it last answered
    };
    std::vector<Listed> listed_;
    int selectedGame_ = -1;
    Uint32 nextRefresh_ = 0;
    std::string name_;
    DialogControl focus_ = DialogControl::Connection;
    int result_ = -1;  // -1 while the dialog is open
    std::unique_ptr<Session> session_;
};
