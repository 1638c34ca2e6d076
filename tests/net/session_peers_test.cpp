// A hosted session facing peers that lie, speak garbage or send stray datagrams: it drops or expels them and
// goes on serving honest members.
#include <functional>

#include "net/session/session_search.h"
#include "session_test_support.h"

using namespace net_test;

namespace {

class SessionPeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test hosts "Arena" on its own free port and owns alice, the host's player that
        // peers try to spoof or delete.
        port_ = freePort(SOCK_DGRAM);
        host_ = Session::host("Arena", port_);
        ASSERT_NE(host_, nullptr);
        alice_ = host_->createPlayer("alice");
        ASSERT_NE(alice_, 0);
    }

    // Joins a raw peer with one player of its own.
    std::unique_ptr<RawPeer> member(int32_t& player, const std::string& name = "mallory") {
        auto peer = std::make_unique<RawPeer>(port_);
        EXPECT_TRUE(peer->connected());
        // The join names the game, not the player.
        uint16_t id = peer->join("Arena");
        EXPECT_NE(id, 0);
        // A player id holds the member id in its high 16 bits and a per-member number in the low
        // ones: member 2 gives 2 << 16 | 1 = 131073.
        player = static_cast<int32_t>(id) << 16 | 1;
        peer->send(playerPacket(wire::CreatePlayer, player, name));
        std::optional<SessionEvent> joined = nextEvent(*host_);
        EXPECT_TRUE(joined && joined->kind == SessionEvent::PlayerJoined && joined->name == name);
        return peer;
    }

    int port_ = 0;
    std::unique_ptr<Session> host_;
    int32_t alice_ = 0;
};

// Messages sent as the host's alice or as a player nobody has are dropped without an event, so the
// only event is the honest message.
TEST_F(SessionPeersTest, AMessageFromAPlayerTheSenderDoesNotOwnIsDropped) {
    int32_t mallory;
    auto peer = member(mallory);
    peer->send(messagePacket(alice_, 0, 5, "spoofed"));
    peer->send(messagePacket(alice_ + 1, 0, 5, "from nobody"));
    peer->send(messagePacket(mallory, alice_, 6, "honest"));
    std::optional<SessionEvent> event = nextEvent(*host_);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, SessionEvent::Message);
    EXPECT_EQ(event->message.from, mallory);
    EXPECT_EQ(event->message.text, "honest");
    EXPECT_EQ(peer->farewell(300), -1) << "a dropped message is not a reason to expel";
}

TEST_F(SessionPeersTest, AMemberThatBreaksTheRulesIsExpelledWithItsPlayers) {
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(int32_t)> packet;
    };
    // Adding 1 to the peer's player keeps the same member id in the high bits, while adding
    // 0x10000 changes it to another machine's.
    const Case cases[] = {
        {"empty", [](int32_t) { return std::vector<uint8_t>(); }},
        {"unknown kind", [](int32_t) { return std::vector<uint8_t>{99, 1, 2, 3}; }},
        {"a second join", [](int32_t) { return joinPacket("Arena"); }},
        {"a host's packet", [](int32_t p) { return playerPacket(wire::PlayerCreated, p + 1, "x"); }},
        {"a message without its header", [](int32_t) { return std::vector<uint8_t>{wire::Message, 1, 2, 3}; }},
        {"a message too long", [](int32_t p) { return messagePacket(p, 0, 1, std::string(wire::maxMessageText + 1, 'x')); }},
        {"a player cut short", [](int32_t p) { auto b = playerPacket(wire::CreatePlayer, p + 1, "abc"); b.pop_back(); return b; }},
        {"a player of another machine", [](int32_t p) { return playerPacket(wire::CreatePlayer, p + 0x10000, "x"); }},
        {"a player created twice", [](int32_t p) { return playerPacket(wire::CreatePlayer, p, "again"); }},
        {"deleting another's player", [this](int32_t) { return playerPacket(wire::DeletePlayer, alice_, ""); }},
        {"random bytes", [](int32_t) { return noise(300, 5); }},
    };
    // Each case uses a fresh member, so one expulsion cannot affect the next case, and the host
    // must report that member's player leaving.
    for (const Case& c : cases) {
        int32_t mallory;
        auto peer = member(mallory);
        peer->send(c.packet(mallory));
        EXPECT_EQ(peer->farewell(), wire::Expelled) << c.name;
        std::optional<SessionEvent> left = nextEvent(*host_);
        EXPECT_TRUE(left && left->kind == SessionEvent::PlayerLeft && left->player == mallory) << c.name;
    }
    // After every case is expelled, alice is the only player left.
    EXPECT_EQ(host_->players().size(), 1u) << "only alice is left";
}

TEST_F(SessionPeersTest, TooManyPlayersOnOneMachineIsExpelled) {
    int32_t first;
    auto peer = member(first);
    // The first player plus those made for i from 2 to maxPlayersPerMember + 1 come to one more
    // than the limit allows.
    for (size_t i = 2; i <= wire::maxPlayersPerMember + 1; ++i) {
        peer->send(playerPacket(wire::CreatePlayer, first + static_cast<int32_t>(i) - 1, "more"));
    }
    EXPECT_EQ(peer->farewell(), wire::Expelled);
}

TEST_F(SessionPeersTest, AConnectionThatDoesNotJoinProperlyIsRefused) {
    // Each opening is sent as the first packet of a fresh connection that has not joined, and
    // every one must end in Refused rather than Expelled.
    const std::vector<uint8_t> openings[] = {
        joinPacket("Other game"),
        noise(64, 9),
        {wire::Rejoin, 0x56, 0x52, 0x4E, 0x53, wire::version, 7, 0},  // no member 7 is awaited
        messagePacket(alice_, 0, 1, "not a member"),
    };
    for (const auto& opening : openings) {
        RawPeer peer(port_);
        ASSERT_TRUE(peer.connected());
        peer.send(opening);
        EXPECT_EQ(peer.farewell(), wire::Refused);
    }
    EXPECT_EQ(Session::join("Other game", INADDR_LOOPBACK, port_), nullptr);
    SessionEvent event;
    // Refused connections never raise an event for the host's program.
    EXPECT_FALSE(host_->nextEvent(event)) << "nothing reached the program";
}

// Stray datagrams of every size at the session's port, and searches of the wrong size, go unanswered and do
// no harm: a proper search and a real member are served afterwards.
TEST_F(SessionPeersTest, StrayDatagramsAndMalformedSearchesDoNoHarm) {
    // Each datagram is filled from a seed equal to its size, so every run sends the same bytes.
    for (size_t size : {size_t(0), size_t(1), size_t(4), size_t(12), size_t(263), size_t(264), size_t(1400), size_t(9000)}) {
        sendDatagram(port_, noise(size, static_cast<uint32_t>(size)));
    }
    SessionSearch search;
    ASSERT_TRUE(search.ready());
    // A query that stops after its version byte gets no answer, so nothing is collected.
    std::vector<uint8_t> shortQuery = {'V', 'R', 'N', 'Q', wire::version};
    sendDatagram(port_, shortQuery);
    EXPECT_TRUE(search.collect(200).empty());

    search.ask({INADDR_LOOPBACK}, port_);
    std::vector<FoundSession> found = search.collect(2000);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Arena");
    // The host's only player is alice.
    EXPECT_EQ(found[0].players, 1);
    EXPECT_EQ(found[0].port, port_);

    auto member = Session::join("Arena", INADDR_LOOPBACK, port_);
    ASSERT_NE(member, nullptr);
    int32_t bob = member->createPlayer("bob");
    ASSERT_NE(bob, 0);
    EXPECT_TRUE(member->send(NetMessage{bob, alice_, 3, "still fine"}, false));
    std::optional<SessionEvent> joined = nextEvent(*host_), message = nextEvent(*host_);
    ASSERT_TRUE(joined && message);
    EXPECT_EQ(joined->kind, SessionEvent::PlayerJoined);
    EXPECT_EQ(message->message.text, "still fine");
}

TEST_F(SessionPeersTest, SendsAreCheckedOnTheSendingMachine) {
    auto member = Session::join("Arena", INADDR_LOOPBACK, port_);
    ASSERT_NE(member, nullptr);
    int32_t bob = member->createPlayer("bob");
    // These sends are turned down by the member itself: the sender is not its own player, the
    // receiver does not exist, or the text is one character over the limit; exactly the limit is
    // accepted.
    EXPECT_FALSE(member->send(NetMessage{alice_, 0, 1, "not mine"}, true));
    EXPECT_FALSE(member->send(NetMessage{bob, 12345, 1, "to nobody"}, true));
    EXPECT_FALSE(member->send(NetMessage{bob, 0, 1, std::string(wire::maxMessageText + 1, 'x')}, true));
    EXPECT_TRUE(member->send(NetMessage{bob, 0, 1, std::string(wire::maxMessageText, 'x')}, true));
    EXPECT_EQ(member->createPlayer(std::string(wire::maxNameLength + 1, 'n')), 0);
    EXPECT_EQ(Session::host(std::string(wire::maxNameLength + 1, 'n'), freePort(SOCK_DGRAM)), nullptr);
    // Session::host fails on a port that the fixture's session is already using.
    EXPECT_EQ(Session::host("Second", port_), nullptr) << "the port is taken";
}

}  // namespace
