// The multiplayer commands in one process: their errors and results, and the set-up dialog driven through
// its window's events, listing a session hosted beside it and joining it, or creating one from the keyboard.
#include <cstdlib>

#include "net/dialog/setup_dialog.h"
#include "net/multiplay_commands.h"
#include "net/session/session_search.h"
#include "session_test_support.h"
#include "support/hosted_test.h"
#include "support/runtime_error_capture.h"

using namespace net_test;

namespace {

// Each test gets a free UDP port and both environment variables before multiplay_create runs; the
// commands then host on port_, which is why a Session hosted there leaves HostNetGame with a taken
// port.
class MultiplayTest : public HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        if (HasFatalFailure()) return;
        port_ = freePort(SOCK_DGRAM);
        setenv("VORN_NET_PORT", std::to_string(port_).c_str(), 1);
        setenv("VORN_NET_BROADCAST", "127.0.0.1", 1);
        ASSERT_TRUE(multiplay_create());
    }

    void TearDown() override {
        // The observers capture the test's locals by reference, so the observer is cleared before
        // multiplay_destroy to keep it from being called after its test has ended.
        SetupDialog::setFrameObserver(nullptr);
        multiplay_destroy();
        HostedTest::TearDown();
    }

    int port_ = 0;
};

TEST_F(MultiplayTest, SessionCommandsNeedASessionAndStartOnlyOne) {
    const char* notStarted = "Multiplayer game not started";
    EXPECT_EQ(runtimeErrorOf([] { CreateNetPlayer(arg("x")); }), notStarted);
    EXPECT_EQ(runtimeErrorOf([] { DeleteNetPlayer(1); }), notStarted);
    EXPECT_EQ(runtimeErrorOf([] { SendNetMsg(1, arg("x"), 1, 0, 1); }), notStarted);
    EXPECT_EQ(runtimeErrorOf([] { RecvNetMsg(); }), notStarted);
    // Stopping when no session is running is allowed, unlike the other session commands.
    EXPECT_EQ(runtimeErrorOf([] { StopNetGame(); }), std::nullopt);

    // HostNetGame gives 2 once it hosts, the same value StartNetGame gives when the dialog creates
    // a game.
    ASSERT_EQ(HostNetGame(arg("Arena")), 2);
    const char* started = "Multiplayer game already started";
    EXPECT_EQ(runtimeErrorOf([] { StartNetGame(); }), started);
    EXPECT_EQ(runtimeErrorOf([] { HostNetGame(arg("Again")); }), started);
    EXPECT_EQ(runtimeErrorOf([] { JoinNetGame(arg("Arena"), arg("127.0.0.1")); }), started);
    StopNetGame();
    // Hosting again on the same port succeeds only because StopNetGame let go of it.
    EXPECT_EQ(HostNetGame(arg("Again")), 2) << "a stopped session frees the port";
}

TEST_F(MultiplayTest, PlayersNamesAndAnEmptyReceive) {
    ASSERT_EQ(HostNetGame(arg("Arena")), 2);
    // With nothing queued, a receive gives 0 and leaves the sender -1, the type 0 and the data
    // empty.
    EXPECT_EQ(RecvNetMsg(), 0);
    EXPECT_EQ(NetMsgFrom(), -1);
    EXPECT_EQ(NetMsgType(), 0);
    EXPECT_EQ(take(NetMsgData()), "");
    int alice = CreateNetPlayer(arg("alice"));
    ASSERT_NE(alice, 0);
    EXPECT_EQ(take(NetPlayerName(alice)), "alice");
    // Player 0 is named "<all>", and an id no player has is named "<unknown>".
    EXPECT_EQ(take(NetPlayerName(0)), "<all>");
    EXPECT_EQ(take(NetPlayerName(alice + 1)), "<unknown>");
    EXPECT_EQ(NetPlayerLocal(alice), 1);
    EXPECT_EQ(NetPlayerLocal(alice + 1), 0);
    // The arguments are type, data, sender, receiver and a final flag; a sender that is not a
    // local player makes the send give 0 whatever the flag.
    EXPECT_EQ(SendNetMsg(1, arg("x"), alice + 1, 0, 1), 0) << "not a player of this machine";
    EXPECT_EQ(SendNetMsg(1, arg("x"), alice, 0, 0), 1);
    DeleteNetPlayer(alice);
    EXPECT_EQ(take(NetPlayerName(alice)), "<unknown>");
    EXPECT_EQ(SendNetMsg(1, arg("x"), alice, 0, 1), 0);
}

TEST_F(MultiplayTest, JoiningWhereThereIsNoSuchSessionFails) {
    auto other = Session::host("Arena", port_);
    ASSERT_NE(other, nullptr);
    // Port_ is now served by the other session, so a join without a port reaches it, and fails
    // here only on the game name.
    EXPECT_EQ(JoinNetGame(arg("Elsewhere"), arg("127.0.0.1")), 0);
    EXPECT_EQ(JoinNetGame(arg("Arena"), arg("a..b")), 0) << "no such host";
    // 99999 is outside the 16-bit port range.
    EXPECT_EQ(JoinNetGame(arg("Arena"), arg("127.0.0.1:99999")), 0) << "no such port";
    EXPECT_EQ(HostNetGame(arg("Arena")), 0) << "the port is taken";
    // The same session is joined when the port is written out after a colon; 1 means joined.
    EXPECT_EQ(JoinNetGame(arg("Arena"), arg("127.0.0.1:" + std::to_string(port_))), 1);
}

// Events into the dialog's window, as the window system would deliver them.
void pushClick(SetupDialog& dialog, const SDL_Rect& rect, int clicks = 1) {
    // The event carries the dialog window's id so that window handles it, and the click lands on
    // the middle of rect; clicks of 2 make a double click.
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(dialog.window());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = rect.x + rect.w / 2;
    event.button.y = rect.y + rect.h / 2;
    SDL_PushEvent(&event);
}

void pushKey(SetupDialog& dialog, SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(dialog.window());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void pushText(SetupDialog& dialog, const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(dialog.window());
    // The text is cut to fit the event's fixed buffer.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
}

// Gives -1 when the name is missing.
int indexOf(const std::vector<std::string>& names, const std::string& name) {
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The observer gives up after a while by cancelling, so a dialog that misbehaves cannot hang the test.
constexpr int framesBeforeGivingUp = 200;

TEST_F(MultiplayTest, TheDialogListsAHostedGameAndJoinsItByDoubleClick) {
    auto host = Session::host("Arena", port_);
    ASSERT_NE(host, nullptr);
    int32_t alice = host->createPlayer("alice");
    std::vector<std::string> seen;
    int frames = 0;
    SetupDialog::setFrameObserver([&](SetupDialog& dialog) {
        // The counter goes up before this check, so the observer's 200th frame cancels with
        // Escape.
        if (++frames == framesBeforeGivingUp) return pushKey(dialog, SDLK_ESCAPE);
        // On the first frame no connection has been chosen, so the games list and Create are still
        // disabled, and the only entry is the "<no games found>" placeholder.
        if (frames == 1) {
            seen = dialog.games();
            EXPECT_FALSE(dialog.enabled(DialogControl::Games));
            EXPECT_FALSE(dialog.enabled(DialogControl::Create));
            return pushClick(dialog, dialog_layout::connection);
        }
        // While the list is open, row 0 is "<no connection>", so row 1 picks the first real
        // connection.
        if (dialog.dropDownOpen()) {
            EXPECT_EQ(dialog.connections().front(), "<no connection>");
            return pushClick(dialog, dialog_layout::dropDownRow(1));
        }
        int arena = indexOf(dialog.games(), "Arena");
        // The double click is repeated only on every fifth frame until the dialog closes, which
        // keeps clicks from piling up while a join is in progress.
        if (arena >= 0 && frames % 5 == 0) {
            EXPECT_TRUE(dialog.enabled(DialogControl::Create));
            pushClick(dialog, dialog_layout::gameRow(arena), 2);
        }
    });
    // StartNetGame gives 1 when the dialog joined a game, 2 when it created one and 0 when it was
    // cancelled.
    ASSERT_EQ(StartNetGame(), 1);
    EXPECT_LT(frames, framesBeforeGivingUp);
    EXPECT_EQ(seen, std::vector<std::string>{"<no games found>"});
    // The first message the joined member receives has type 100 and comes from alice, the player
    // the host made before the join.
    ASSERT_EQ(RecvNetMsg(), 1);
    EXPECT_EQ(NetMsgType(), 100);
    EXPECT_EQ(NetMsgFrom(), alice);
    EXPECT_EQ(take(NetPlayerName(alice)), "alice");
    int bob = CreateNetPlayer(arg("bob"));
    EXPECT_EQ(SendNetMsg(7, arg("joined by dialog"), bob, alice, 1), 1);
    // The host's first event is taken as bob joining and the second as the message; only the
    // message's text is checked.
    std::optional<SessionEvent> joined = nextEvent(*host), message = nextEvent(*host);
    ASSERT_TRUE(joined && message);
    EXPECT_EQ(message->message.text, "joined by dialog");
}

TEST_F(MultiplayTest, TheDialogCreatesAGameFromTheKeyboard) {
    int frames = 0;
    std::string typed;
    SetupDialog::setFrameObserver([&](SetupDialog& dialog) {
        ++frames;
        if (frames == framesBeforeGivingUp) return pushKey(dialog, SDLK_ESCAPE);
        if (frames == 1) return pushKey(dialog, SDLK_DOWN);  // the drop-down has the focus: next connection
        if (frames == 2) return pushKey(dialog, SDLK_RETURN);  // opens the drop-down
        if (frames == 3) return pushKey(dialog, SDLK_ESCAPE);  // closes it without leaving the dialog
        // Tab moves the focus on one control per frame until the name field has it.
        if (dialog.focus() != DialogControl::Name) return pushKey(dialog, SDLK_TAB);
        // Setting typed to "pending" makes this block run only once; Return with an empty name is
        // pressed first, then "Lobbx" is typed and its last letter replaced, giving "Lobby".
        if (typed.empty()) {
            typed = "pending";
            pushKey(dialog, SDLK_RETURN);  // an empty name only asks for one
            pushText(dialog, "Lobbx");
            pushKey(dialog, SDLK_BACKSPACE);
            pushText(dialog, "y");
            return;
        }
        typed = dialog.newGameName();
        // Return is pressed only once the dialog's own name reads "Lobby".
        if (typed == "Lobby") pushKey(dialog, SDLK_RETURN);
    });
    ASSERT_EQ(StartNetGame(), 2);
    EXPECT_LT(frames, framesBeforeGivingUp);
    SessionSearch search;
    // A search sent straight to port_ on loopback must find exactly the one game the dialog
    // created.
    search.ask({INADDR_LOOPBACK}, port_);
    std::vector<FoundSession> found = search.collect(2000);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Lobby");
}

TEST_F(MultiplayTest, CancellingTheDialogStartsNothing) {
    // Cancel is clicked on every frame, so the dialog ends on the first frame it draws.
    SetupDialog::setFrameObserver([](SetupDialog& dialog) { pushClick(dialog, dialog_layout::cancel); });
    EXPECT_EQ(StartNetGame(), 0);
    // After a cancel, no session exists for the commands to use.
    EXPECT_EQ(runtimeErrorOf([] { RecvNetMsg(); }), "Multiplayer game not started");
}

}  // namespace
