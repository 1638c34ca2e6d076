// Addresses as programs see them, name lookup without any name server, and the handle checks of debug mode.
#include <functional>

#include "sockets_test_support.h"

using namespace net_test;

namespace {

class LookupTest : public SocketsTest {};

TEST_F(LookupTest, DottedIPWritesTheBytesMostSignificantFirst) {
    EXPECT_EQ(take(DottedIP(192 << 24 | 168 << 16 | 1 << 8 | 1)), "192.168.1.1");
    EXPECT_EQ(take(DottedIP(-1)), "255.255.255.255");
    EXPECT_EQ(take(DottedIP(0)), "0.0.0.0");
    EXPECT_EQ(take(DottedIP(0x0A000102)), "10.0.1.2");
}

TEST_F(LookupTest, NamesAndDottedAddressesResolve) {
    ASSERT_GE(CountHostIPs(arg("localhost")), 1);
    EXPECT_EQ(HostIP(1), 0x7F000001);
    ASSERT_EQ(CountHostIPs(arg("10.1.2.3")), 1);
    EXPECT_EQ(HostIP(1), 0x0A010203);
}

// Names the resolver refuses by their form alone, so no name server is ever asked.
TEST_F(LookupTest, NamesThatDoNotResolveGiveNoAddresses) {
    for (const std::string& name : {std::string(), std::string("a..b"), std::string(70, 'x') + ".invalid"}) {
        EXPECT_EQ(CountHostIPs(arg(name)), 0) << name;
    }
    EXPECT_EQ(HostIP(1), 0) << "an index past an empty list reads nothing";
}

TEST_F(LookupTest, HostIndexOutsideTheListIsAnErrorInDebugMode) {
    ASSERT_EQ(CountHostIPs(arg("127.0.0.1")), 1);
    debugMode = true;
    EXPECT_EQ(runtimeErrorOf([] { HostIP(0); }), "Host index out of range");
    EXPECT_EQ(runtimeErrorOf([] { HostIP(2); }), "Host index out of range");
    EXPECT_EQ(runtimeErrorOf([] { HostIP(1); }), std::nullopt);
}

TEST_F(LookupTest, EveryHandleIsCheckedAgainstItsTableInDebugMode) {
    int udp = CreateUDPStream(0);
    ASSERT_NE(udp, 0);
    struct Case {
        std::function<void(int)> command;
        const char* error;
    };
    const Case cases[] = {
        {[](int h) { CloseUDPStream(h); }, "UDP Stream does not exist"},
        {[](int h) { SendUDPMsg(h, 0x7F000001, 0); }, "UDP Stream does not exist"},
        {[](int h) { RecvUDPMsg(h); }, "UDP Stream does not exist"},
        {[](int h) { UDPStreamPort(h); }, "UDP Stream does not exist"},
        {[](int h) { UDPMsgIP(h); }, "UDP Stream does not exist"},
        {[](int h) { CloseTCPStream(h); }, "TCP Stream does not exist"},
        {[](int h) { TCPStreamIP(h); }, "TCP Stream does not exist"},
        {[](int h) { TCPStreamPort(h); }, "TCP Stream does not exist"},
        {[](int h) { CloseTCPServer(h); }, "TCP Server does not exist"},
        {[](int h) { AcceptTCPStream(h); }, "TCP Server does not exist"},
    };
    debugMode = true;
    for (const Case& c : cases) {
        EXPECT_EQ(runtimeErrorOf([&] { c.command(12345); }), c.error);
    }
    // A UDP stream is not a TCP stream, though both are streams.
    EXPECT_EQ(runtimeErrorOf([&] { CloseTCPStream(udp); }), "TCP Stream does not exist");
    EXPECT_EQ(runtimeErrorOf([&] { Eof(udp); }), std::nullopt);
    // Without debug mode a stale handle is ignored: closing twice frees nothing twice.
    debugMode = false;
    CloseUDPStream(udp);
    CloseUDPStream(udp);
    EXPECT_EQ(Eof(udp), 1);
    EXPECT_EQ(RecvUDPMsg(udp), 0);
}

}  // namespace
