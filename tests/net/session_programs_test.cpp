// Sessions between programs run as separate processes on loopback: joining, players, messages of every
// kind, leaving, the host moving when the host leaves, and a session lost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "net_test_support.h"

using namespace net_test;

namespace {

// Shared by the programs: names of players met (a player that left has no name in the session any more),
// and waiting for the next message, which is logged as "type sender text".
const char* common = R"(
Type Known
    Field id, name$
End Type

Function remember(id)
    k.Known = New Known
    k\id = id : k\name = NetPlayerName(id)
End Function

Function nameOf$(id)
    For k.Known = Each Known
        If k\id = id Then Return k\name
    Next
    Return NetPlayerName(id)
End Function

Function idOf(name$)
    For k.Known = Each Known
        If k\name = name Then Return k\id
    Next
End Function

Function nextMsg()
    deadline = MilliSecs() + 8000
    While MilliSecs() < deadline
        If RecvNetMsg() Then
            If NetMsgType() = 100 Then remember(NetMsgFrom())
            DebugLog "> " + NetMsgType() + " " + nameOf(NetMsgFrom()) + " " + NetMsgData()
            Return NetMsgType()
        EndIf
        Delay 5
    Wend
    DebugLog "> timeout"
End Function
)";

// Each test works in a fresh temporary folder that is the current folder, with common.vb written
// into it so the programs' Include "common.vb" finds it there.
class SessionProgramsTest : public ::testing::Test {
protected:
    // Both variables are set with overwrite on, so each test gets a newly chosen free UDP port
    // even if an earlier test in this process set one.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        folder_ = makeTempDir();
        std::filesystem::current_path(folder_);
        // The string `common` starts with a newline, so nothing in it depends on its first line.
        std::ofstream("common.vb") << common;
        // Sessions of this test on a port of their own, and searches that stay on this machine.
        setenv("VORN_NET_PORT", std::to_string(freePort(SOCK_DGRAM)).c_str(), 1);
        // Searches for sessions go to the loopback address only, so JoinNetGame("Arena", "") in
        // memberC finds the host on this machine.
        setenv("VORN_NET_BROADCAST", "127.0.0.1", 1);
    }
    // The old folder is restored before the temporary one is removed, so later tests never run
    // inside a deleted folder.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // Waits until the program has logged the line (or ended, or a while has passed).
    static void waitForLine(ChildProcess& program, const std::string& line) {
        for (int i = 0; i < 400; ++i) {
            std::string err = program.errorSoFar();
            if (err.find("> " + line + "\n") != std::string::npos) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    std::filesystem::path previous_;
    std::string folder_;
};

// HostNetGame returns 2 here, and SendNetMsg to its own second player returns 1, per the expected
// log. A stops at the first leave (101), which is dave's, then StopNetGame; its leaving is what
// the members see as "101 alice" and "101 a2".
const char* hostA = R"(Include "common.vb"
DebugLog "> host " + HostNetGame("Arena")
alice = CreateNetPlayer("alice") : remember alice
a2 = CreateNetPlayer("a2") : remember a2
DebugLog "> sent " + SendNetMsg(1, "self", alice, a2) + " " + NetPlayerLocal(alice) + " " + NetPlayerName(0)
DebugLog "> ready"
Repeat
    typ = nextMsg()
Until typ = 101 Or typ = 0
StopNetGame
DebugLog "> left"
)";

// Two nextMsg calls take the joins of alice and a2 before bob is made. B then logs everything up
// to and including type 102, takes carol's "back" message, and answers its sender, the player in
// NetMsgFrom.
const char* memberB = R"(Include "common.vb"
DebugLog "> join " + JoinNetGame("Arena", "127.0.0.1")
nextMsg() : nextMsg()
bob = CreateNetPlayer("bob") : remember bob
DebugLog "> ready"
Repeat
    typ = nextMsg()
Until typ = 102 Or typ = 0
nextMsg()
DebugLog "> replied " + SendNetMsg(10, "welcome back", bob, NetMsgFrom())
nextMsg()
)";

// Three nextMsg calls take alice, a2 and bob. Carol's type 200 message reaches alice's program
// logged as -56 (200 - 256), and her type 300 message reaches both others as 44 (300 - 256). Her
// own program logs none of the messages about her players, dave included.
const char* memberC = R"(Include "common.vb"
DebugLog "> join " + JoinNetGame("Arena", "")
nextMsg() : nextMsg() : nextMsg()
carol = CreateNetPlayer("carol") : remember carol
DebugLog "> local " + NetPlayerLocal(carol) + " " + NetPlayerLocal(idOf("bob"))
SendNetMsg 300, "to all", carol
SendNetMsg 200, "to alice", carol, idOf("alice")
dave = CreateNetPlayer("dave")
DeleteNetPlayer dave
nextMsg() : nextMsg()
deadline = MilliSecs() + 8000
Repeat
    Delay 10
Until SendNetMsg(9, "back", carol, idOf("bob")) Or MilliSecs() > deadline
nextMsg()
)";

// The order matters: B starts only once A logged "ready", and C only once B did, so each newcomer
// sees the earlier players announced as joins (100).
TEST_F(SessionProgramsTest, ThreeProgramsJoinTalkLeaveAndMoveTheHost) {
    auto a = startProgram("a", hostA);
    waitForLine(*a, "ready");
    auto b = startProgram("b", memberB);
    waitForLine(*b, "ready");
    auto c = startProgram("c", memberC);
    // C is awaited first: its leaving sends B the final "101 carol " that ends B, and A has long
    // stopped by then.
    ProgramRun cRun = finishProgram(*c);
    ProgramRun bRun = finishProgram(*b);
    ProgramRun aRun = finishProgram(*a);
    // "sent 1 1 <all>": the send to its own player succeeded, alice is local, and player 0 is
    // named "<all>".
    EXPECT_EQ(aRun.logged, (std::vector<std::string>{"host 2", "sent 1 1 <all>", "ready", "100 bob ", "100 carol ",
                                                    "44 carol to all", "-56 carol to alice", "100 dave ", "101 dave ",
                                                    "left"}))
        << aRun.result.err;
    // After the host left, B gets a 102 whose sender has no name left in the session and was never
    // remembered, hence "<unknown>".
    EXPECT_EQ(bRun.logged, (std::vector<std::string>{"join 1", "100 alice ", "100 a2 ", "ready", "100 carol ",
                                                    "44 carol to all", "100 dave ", "101 dave ", "101 alice ",
                                                    "101 a2 ", "102 <unknown> ", "9 carol back", "replied 1",
                                                    "101 carol "}))
        << bRun.result.err;
    // "local 1 0": carol is local to C, bob is not.
    EXPECT_EQ(cRun.logged, (std::vector<std::string>{"join 1", "100 alice ", "100 a2 ", "100 bob ", "local 1 0",
                                                    "101 alice ", "101 a2 ", "10 bob welcome back"}))
        << cRun.result.err;
}

// A member that floods the host is expelled: it has lost the session (200), and the host hears that its
// player left.
const char* patientHost = R"(Include "common.vb"
HostNetGame("Arena")
alice = CreateNetPlayer("alice")
DebugLog "> ready"
Repeat
    typ = nextMsg()
    If typ = 1 Then floods = floods + 1 Else DebugLog "> floods " + (floods > 0)
Until typ = 101 Or typ = 0
)";

// 20000 type 1 messages are sent without waiting for any answer. Once the 200 arrives, every
// command is expected to give 0: the send, the new player and the receive.
const char* flooder = R"(Include "common.vb"
JoinNetGame("Arena", "127.0.0.1")
nextMsg()
bob = CreateNetPlayer("bob")
For i = 1 To 20000
    SendNetMsg 1, "flood", bob
Next
Repeat
    typ = nextMsg()
Until typ = 200 Or typ = 0
DebugLog "> after " + SendNetMsg(1, "more", bob) + " " + CreateNetPlayer("carol") + " " + RecvNetMsg()
)";

TEST_F(SessionProgramsTest, AMemberThatFloodsTheHostLosesTheSession) {
    auto host = startProgram("host", patientHost);
    waitForLine(*host, "ready");
    auto member = startProgram("member", flooder);
    ProgramRun memberRun = finishProgram(*member);
    ProgramRun hostRun = finishProgram(*host);
    // At least three lines are needed before reading the one before the last.
    ASSERT_GE(memberRun.logged.size(), 3u) << memberRun.result.err;
    EXPECT_EQ(memberRun.logged.front(), "100 alice ");
    // The line before the last is the 200, because the "after" line follows the loop.
    EXPECT_EQ(memberRun.logged[memberRun.logged.size() - 2], "200 <unknown> ") << memberRun.result.err;
    EXPECT_EQ(memberRun.logged.back(), "after 0 0 0");
    ASSERT_GE(hostRun.logged.size(), 3u) << hostRun.result.err;
    // Each message that is not a flood logs a "floods" line right after its own line, so the 101
    // that ends the host's loop is second from the end.
    EXPECT_EQ(hostRun.logged[hostRun.logged.size() - 2], "101 bob ") << hostRun.result.err;
    // The 1 is (floods > 0): at least one type 1 message arrived before bob's leave.
    EXPECT_EQ(hostRun.logged.back(), "floods 1") << "messages came before the member was expelled";
}

}  // namespace
