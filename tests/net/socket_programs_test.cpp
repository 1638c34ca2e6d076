// Programs talking to each other as separate processes over loopback, with the stream commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "net_test_support.h"

using namespace net_test;

namespace {

class SocketProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        folder_ = makeTempDir();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path previous_;
    std::string folder_;
};

// The server takes two connections: on the first it exchanges every kind of value and then waits in vain
// for more; the second it leaves with bytes unread. Closing the server closes both: the client sees the
// first end cleanly and the second broken off.
const char* tcpServer = R"(
port = Int(CommandLine())
TCPTimeouts 5000, 0
idle = CreateTCPServer(0)
DebugLog "> idle accept " + AcceptTCPStream(idle)
CloseTCPServer idle
TCPTimeouts 5000, 5000
server = CreateTCPServer(port)
s = AcceptTCPStream(server)
DebugLog "> got " + ReadByte(s) + " " + ReadShort(s) + " " + ReadInt(s) + " " + ReadFloat(s) + " " + ReadString(s) + " " + ReadLine(s)
WriteByte s, -56 : WriteShort s, 65535 : WriteInt s, -7 : WriteFloat s, 0.5 : WriteString s, "back" : WriteLine s, "bye"
TCPTimeouts 300, 5000
DebugLog "> silent " + ReadInt(s) + " " + Eof(s)
s2 = AcceptTCPStream(server)
While ReadAvail(s2) < 4 : Delay 10 : Wend
CloseTCPServer server
DebugLog "> done"
)";

const char* tcpClient = R"(
port = Int(CommandLine())
TCPTimeouts 5000, 0
For i = 1 To 200
    s = OpenTCPStream("127.0.0.1", port)
    If s Then Exit
    Delay 25
Next
DebugLog "> peer " + DottedIP(TCPStreamIP(s)) + " " + (TCPStreamPort(s) = port)
WriteByte s, 300 : WriteShort s, 70000 : WriteInt s, -123456 : WriteFloat s, 1.25 : WriteString s, "hello" : WriteLine s, "world"
DebugLog "> got " + ReadByte(s) + " " + ReadShort(s) + " " + ReadInt(s) + " " + ReadFloat(s) + " " + ReadString(s) + " " + ReadLine(s)
s2 = OpenTCPStream("127.0.0.1", port)
WriteInt s2, 1234
DebugLog "> end " + ReadInt(s) + " " + Eof(s)
DebugLog "> broken " + ReadInt(s2) + " " + Eof(s2)
)";

TEST_F(SocketProgramsTest, TcpProgramsExchangeValuesTimeOutAndClose) {
    std::string port = std::to_string(freePort(SOCK_STREAM));
    auto server = startProgram("server", tcpServer, {port});
    auto client = startProgram("client", tcpClient, {port});
    ProgramRun clientRun = finishProgram(*client);
    ProgramRun serverRun = finishProgram(*server);
    EXPECT_EQ(serverRun.logged, (std::vector<std::string>{"idle accept 0", "got 44 4464 -123456 1.25 hello world",
                                                          "silent 0 -1", "done"}))
        << serverRun.result.err;
    EXPECT_EQ(clientRun.logged,
              (std::vector<std::string>{"peer 127.0.0.1 1", "got 200 65535 -7 0.5 back bye", "end 0 1", "broken 0 -1"}))
        << clientRun.result.err;
}

// The receiver answers each message it gets; the sender repeats its message until an answer comes, since
// it may start before the receiver is listening.
const char* udpReceiver = R"(
UDPTimeouts 5000
u = CreateUDPStream(Int(CommandLine()))
from = RecvUDPMsg(u)
DebugLog "> from " + DottedIP(from) + " " + (UDPMsgIP(u) = from) + " avail " + ReadAvail(u)
DebugLog "> " + ReadInt(u) + " " + ReadShort(u) + " eof " + Eof(u) + " then " + ReadByte(u)
WriteString u, "pong"
SendUDPMsg u, UDPMsgIP(u), UDPMsgPort(u)
)";

const char* udpSender = R"(
port = Int(CommandLine())
DebugLog "> lookups " + CountHostIPs("a..b") + " " + CountHostIPs("127.0.0.1")
loopback = HostIP(1)
u = CreateUDPStream()
UDPTimeouts 100
For i = 1 To 100
    WriteInt u, -99999 : WriteShort u, 513
    SendUDPMsg u, loopback, port
    If RecvUDPMsg(u) Then Exit
Next
DebugLog "> reply " + ReadString(u) + " " + Eof(u) + " from port " + (UDPMsgPort(u) = port)
)";

TEST_F(SocketProgramsTest, UdpProgramsExchangeWholeMessages) {
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    auto receiver = startProgram("receiver", udpReceiver, {port});
    auto sender = startProgram("sender", udpSender, {port});
    ProgramRun senderRun = finishProgram(*sender);
    ProgramRun receiverRun = finishProgram(*receiver);
    EXPECT_EQ(receiverRun.logged, (std::vector<std::string>{"from 127.0.0.1 1 avail 6", "-99999 513 eof 1 then 0"}))
        << receiverRun.result.err;
    EXPECT_EQ(senderRun.logged, (std::vector<std::string>{"lookups 0 1", "reply pong 1 from port 1"}))
        << senderRun.result.err;
}

}  // namespace
