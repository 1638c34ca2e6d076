// UDP streams: whole messages read with the stream commands, their sources, sending back to one's own port,
// and a receive that finds nothing.
#include "sockets_test_support.h"

using namespace net_test;

namespace {

constexpr int loopbackAddress = 0x7F000001;

class UdpTest : public SocketsTest {
protected:
    void SetUp() override {
        SocketsTest::SetUp();
        UDPTimeouts(2000);  // generous: messages on loopback arrive at once
    }
};

TEST_F(UdpTest, AMessageIsReadValueByValueAndThenIsAtItsEnd) {
    // Port 0 lets the system choose a free port; UDPStreamPort reads back the one chosen.
    int receiver = CreateUDPStream(0), sender = CreateUDPStream(0);
    ASSERT_NE(receiver, 0);
    ASSERT_NE(sender, 0);
    EXPECT_EQ(Eof(receiver), 1) << "nothing has arrived yet";
    WriteInt(sender, -123456);
    // Only the low 16 bits travel: 70000 - 65536 = 4464, which ReadShort gives back below.
    WriteShort(sender, 70000);
    SendUDPMsg(sender, loopbackAddress, UDPStreamPort(receiver));
    EXPECT_EQ(Eof(sender), 1) << "a send that succeeded leaves the stream good, with nothing to read";

    EXPECT_EQ(RecvUDPMsg(receiver), loopbackAddress);
    EXPECT_EQ(UDPMsgIP(receiver), loopbackAddress);
    EXPECT_EQ(UDPMsgPort(receiver), UDPStreamPort(sender));
    // A 4-byte int plus a 2-byte short.
    EXPECT_EQ(ReadAvail(receiver), 6);
    EXPECT_EQ(Eof(receiver), 0);
    EXPECT_EQ(ReadInt(receiver), -123456);
    EXPECT_EQ(ReadShort(receiver), 4464);
    EXPECT_EQ(Eof(receiver), 1);
    // Reading past the end of the message gives 0.
    EXPECT_EQ(ReadByte(receiver), 0);
}

// Both messages are queued before the first receive, so the second receive finds the second
// message at once.
TEST_F(UdpTest, EachReceiveReplacesTheLastMessageAndAnEmptyOneKeepsIt) {
    int receiver = CreateUDPStream(0), sender = CreateUDPStream(0);
    int port = UDPStreamPort(receiver);
    WriteString(sender, arg("first"));
    SendUDPMsg(sender, loopbackAddress, port);
    WriteString(sender, arg("second"));
    SendUDPMsg(sender, loopbackAddress, port);
    ASSERT_EQ(RecvUDPMsg(receiver), loopbackAddress);
    // The length of "first" is 5 and comes low byte first, so one byte of it is read and the rest
    // of the message is left unread.
    EXPECT_EQ(ReadByte(receiver), 5) << "the first byte of the first message's length";
    ASSERT_EQ(RecvUDPMsg(receiver), loopbackAddress);
    EXPECT_EQ(take(ReadString(receiver)), "second") << "the rest of the first message is gone";

    WriteByte(sender, 9);
    SendUDPMsg(sender, loopbackAddress, port);
    ASSERT_EQ(RecvUDPMsg(receiver), loopbackAddress);
    // With a timeout of 0, RecvUDPMsg returns 0 at once when nothing is waiting.
    UDPTimeouts(0);
    EXPECT_EQ(RecvUDPMsg(receiver), 0) << "nothing waiting: no wait, no message";
    EXPECT_EQ(Eof(receiver), 0) << "the last message stays readable";
    EXPECT_EQ(ReadByte(receiver), 9);
}

// The port comes from freePort, so CreateUDPStream must bind exactly that port rather than one the
// system chooses.
TEST_F(UdpTest, PortZeroSendsToTheStreamsOwnPort) {
    int port = freePort(SOCK_DGRAM);
    int stream = CreateUDPStream(port);
    ASSERT_NE(stream, 0);
    EXPECT_EQ(UDPStreamPort(stream), port);
    EXPECT_EQ(UDPStreamIP(stream), 0) << "bound to any local address";
    EXPECT_EQ(CreateUDPStream(port), 0) << "the port is taken";
    WriteLine(stream, arg("to myself"));
    // Destination port 0 is read as the stream's own port, so the line comes back to this same
    // stream.
    SendUDPMsg(stream, loopbackAddress, 0);
    ASSERT_EQ(RecvUDPMsg(stream), loopbackAddress);
    EXPECT_EQ(UDPMsgPort(stream), port);
    EXPECT_EQ(take(ReadLine(stream)), "to myself");
}

// Random datagrams of every size up to the largest, and an empty one: each is just a message, and a string
// length inside one that claims far more than is there gives only what is there.
TEST_F(UdpTest, AnyDatagramIsAMessageWhateverItHolds) {
    // sendDatagram sends raw bytes without a stream; each size also serves as the seed for its
    // noise.
    int receiver = CreateUDPStream(0);
    int port = UDPStreamPort(receiver);
    // 65507 is the largest UDP payload over IPv4 (65535 minus 8 bytes of UDP header and 20 of IP
    // header); size 0 checks that an empty datagram still counts as a message.
    for (size_t size : {size_t(0), size_t(1), size_t(3), size_t(1000), size_t(65507)}) {
        sendDatagram(port, noise(size, static_cast<uint32_t>(size)));
        ASSERT_EQ(RecvUDPMsg(receiver), loopbackAddress) << size;
        EXPECT_EQ(ReadAvail(receiver), static_cast<int>(size));
    }
    // The four length bytes claim far more than the two letters that follow them.
    sendDatagram(port, {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
    ASSERT_EQ(RecvUDPMsg(receiver), loopbackAddress);
    EXPECT_EQ(take(ReadString(receiver)), "ab");
    EXPECT_EQ(Eof(receiver), 1);
}

// 70000 characters plus their length bytes exceed 65507, the most one datagram holds.
TEST_F(UdpTest, AMessageLargerThanADatagramFailsTheStream) {
    int sender = CreateUDPStream(0);
    WriteString(sender, arg(std::string(70000, 'x')));
    // Nothing needs to listen on the destination; the send fails because of its size alone.
    SendUDPMsg(sender, loopbackAddress, freePort(SOCK_DGRAM));
    EXPECT_EQ(Eof(sender), -1);
    WriteByte(sender, 1);
    SendUDPMsg(sender, loopbackAddress, freePort(SOCK_DGRAM));
    EXPECT_EQ(Eof(sender), -1) << "a failed stream stays failed";
}

}  // namespace
