// TCP streams and servers in one process: values both ways, the timeouts, a clean close and a broken
// connection, and a server closing the streams it accepted.
#include <thread>

#include "io/stream.h"
#include "sockets_test_support.h"

using namespace net_test;

namespace {

constexpr int loopbackAddress = 0x7F000001;

class TcpTest : public SocketsTest {
protected:
    void SetUp() override {
        SocketsTest::SetUp();
        if (HasFatalFailure()) return;
        TCPTimeouts(2000, 2000);  // generous: nothing on loopback takes that long
        port_ = freePort(SOCK_STREAM);
        server_ = CreateTCPServer(port_);
        ASSERT_NE(server_, 0);
    }

    // A connection from a TCP stream to the server, and the server's end of it.
    void connect(int& client, int& accepted) {
        client = OpenTCPStream(arg("127.0.0.1"), port_, 0);
        ASSERT_NE(client, 0);
        accepted = AcceptTCPStream(server_);
        ASSERT_NE(accepted, 0);
    }

    // A raw socket connected to the server, for peers that misbehave; and the server's end of it.
    int rawClient(int& accepted) {
        int raw = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in target = loopback(port_);
        EXPECT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&target), sizeof target), 0);
        accepted = AcceptTCPStream(server_);
        EXPECT_NE(accepted, 0);
        return raw;
    }

    int port_ = 0;
    int server_ = 0;
};

TEST_F(TcpTest, EveryValueCrossesBothWays) {
    int client, accepted;
    connect(client, accepted);
    EXPECT_EQ(TCPStreamIP(client), loopbackAddress);
    EXPECT_EQ(TCPStreamPort(client), port_);
    EXPECT_EQ(TCPStreamIP(accepted), loopbackAddress);
    EXPECT_NE(TCPStreamPort(accepted), 0);

    for (auto [from, to] : {std::pair{client, accepted}, std::pair{accepted, client}}) {
        WriteByte(from, 300);
        WriteShort(from, -2);
        WriteInt(from, -123456789);
        WriteFloat(from, -2.75f);
        WriteString(from, arg("a string"));
        WriteLine(from, arg("a line"));
        EXPECT_EQ(ReadByte(to), 44);
        EXPECT_EQ(ReadShort(to), 65534);
        EXPECT_EQ(ReadInt(to), -123456789);
        EXPECT_EQ(ReadFloat(to), -2.75f);
        EXPECT_EQ(take(ReadString(to)), "a string");
        EXPECT_EQ(take(ReadLine(to)), "a line");
        EXPECT_EQ(ReadAvail(to), 0);
        EXPECT_EQ(Eof(to), 0) << "open, nothing waiting";
    }
}

TEST_F(TcpTest, AReadThatTimesOutFailsTheStreamForGood) {
    int client, accepted;
    connect(client, accepted);
    TCPTimeouts(0, 0);
    EXPECT_EQ(ReadInt(accepted), 0);
    EXPECT_EQ(Eof(accepted), -1);
    WriteInt(client, 7);
    EXPECT_EQ(ReadInt(accepted), 0) << "a failed stream reads nothing, even what arrived since";
    EXPECT_EQ(Eof(accepted), -1);
}

TEST_F(TcpTest, AcceptWithNobodyWaitingGivesNoStream) {
    TCPTimeouts(0, 0);
    EXPECT_EQ(AcceptTCPStream(server_), 0);
    TCPTimeouts(0, 50);
    EXPECT_EQ(AcceptTCPStream(server_), 0);
}

TEST_F(TcpTest, APeerThatClosesLeavesWhatItSentThenTheEnd) {
    int client, accepted;
    connect(client, accepted);
    WriteShort(client, 513);
    WriteByte(client, 7);
    CloseTCPStream(client);
    EXPECT_EQ(Eof(accepted), 0) << "bytes still to read";
    EXPECT_EQ(ReadInt(accepted), 0x070201) << "three bytes of four, the last one zero";
    EXPECT_EQ(Eof(accepted), 1);
    EXPECT_EQ(ReadByte(accepted), 0);
    EXPECT_EQ(Eof(accepted), 1);
}

TEST_F(TcpTest, ABrokenConnectionIsAnError) {
    int accepted;
    int raw = rawClient(accepted);
    linger abort{1, 0};  // closing now resets the connection
    setsockopt(raw, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(raw);
    EXPECT_EQ(ReadInt(accepted), 0);
    EXPECT_EQ(Eof(accepted), -1);
}

TEST_F(TcpTest, ClosingTheServerClosesTheStreamsItAccepted) {
    int client, accepted;
    connect(client, accepted);
    CloseTCPServer(server_);
    EXPECT_EQ(findStream(accepted), nullptr);
    EXPECT_EQ(Eof(client), 1) << "the client sees the close";
    debugMode = true;
    EXPECT_EQ(runtimeErrorOf([&] { CloseTCPStream(accepted); }), "TCP Stream does not exist");
    EXPECT_EQ(runtimeErrorOf([&] { ReadInt(accepted); }), "Stream does not exist");
    EXPECT_EQ(runtimeErrorOf([&] { CloseTCPStream(client); }), std::nullopt);
}

TEST_F(TcpTest, ConnectionsThatCannotBeMadeGiveNoStream) {
    CloseTCPServer(server_);
    EXPECT_EQ(OpenTCPStream(arg("127.0.0.1"), port_, 0), 0) << "nobody listens";
    EXPECT_EQ(OpenTCPStream(arg("a..b"), port_, 0), 0) << "no such host";
    EXPECT_NE(CreateTCPServer(port_), 0);
    EXPECT_EQ(CreateTCPServer(port_), 0) << "one server per port";
}

// A peer that claims a string of 2 GB and then falls silent costs a wait of one read timeout and the
// memory of the bytes it really sent.
TEST_F(TcpTest, AHugeDeclaredStringGivesWhatArrivedWithinTheTimeout) {
    int accepted;
    int raw = rawClient(accepted);
    const uint8_t claim[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    send(raw, claim, sizeof claim, 0);
    TCPTimeouts(100, 0);
    EXPECT_EQ(take(ReadString(accepted)), "abc");
    EXPECT_EQ(Eof(accepted), -1);
    close(raw);
}

TEST_F(TcpTest, RandomBytesAreJustValues) {
    int accepted;
    int raw = rawClient(accepted);
    std::vector<uint8_t> bytes = noise(100000, 7);
    std::thread sender([&] {
        send(raw, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        close(raw);
    });
    int reads = 0;
    while (Eof(accepted) == 0 && reads < 200000) {
        ReadInt(accepted);
        take(ReadString(accepted));
        take(ReadLine(accepted));
        ++reads;
    }
    sender.join();
    EXPECT_EQ(Eof(accepted), 1);
}

// A peer that never reads: writing stops once the system's buffers are full and the timeout has passed.
TEST_F(TcpTest, APeerThatNeverReadsCannotHoldAWriter) {
    int accepted;
    int raw = rawClient(accepted);
    TCPTimeouts(50, 0);
    std::string block(1 << 20, 'x');
    int writes = 0;
    while (Eof(accepted) == 0 && writes < 1000) {
        WriteString(accepted, arg(block));
        ++writes;
    }
    EXPECT_EQ(Eof(accepted), -1);
    EXPECT_LT(writes, 1000);
    close(raw);
}

}  // namespace
