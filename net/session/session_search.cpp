/*
 * Finds sessions over UDP. A searcher sends fixed-size queries (magic, version, zero padding) from
 * its own nonblocking socket that is allowed to broadcast. A host recognises them with isQuery and
 * replies with answer. collect turns the replies back into FoundSession records through
 * readAnswer, taking each sender's address and port from the datagram. findSessionNamed ties these
 * together, re-sending queries on a short period until a host with the wanted name answers or the
 * time runs out.
 */
#include "net/session/session_search.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstring>

#include "net/ipv4.h"
#include "net/session/session_wire.h"
#include "net/socket_io.h"

namespace session_search {

namespace {

const char queryMagic[4] = {'V', 'R', 'N', 'Q'};
const char answerMagic[4] = {'V', 'R', 'N', 'A'};
constexpr size_t maxAnswers = 64;  // per collection: a flood of answers costs no more

}  // namespace

bool isQuery(const uint8_t* bytes, size_t size) {
    // The size test comes first, so memcmp never reads past a shorter datagram.
    return size == querySize && std::memcmp(bytes, queryMagic, 4) == 0 && bytes[4] == session_wire::version;
}

// The magic, the version, the player count and the name.
std::vector<uint8_t> answer(const std::string& name, int players) {
    // Layout: four magic bytes, the version, a 16-bit player count, then the length-prefixed name,
    // which Writer cuts to maxNameLength.
    std::vector<uint8_t> bytes(answerMagic, answerMagic + 4);
    session_wire::Writer writer;
    writer.u8(session_wire::version);
    writer.u16(static_cast<uint16_t>(players));
    writer.text(name);
    bytes.insert(bytes.end(), writer.bytes().begin(), writer.bytes().end());
    return bytes;
}

bool readAnswer(const uint8_t* bytes, size_t size, FoundSession& found) {
    // The magic is checked by hand because the Reader starts after it; complete() then rejects
    // trailing bytes or a truncated name.
    if (size < 4 || std::memcmp(bytes, answerMagic, 4) != 0) return false;
    session_wire::Reader reader(bytes + 4, size - 4);
    if (reader.u8() != session_wire::version) return false;
    found.players = reader.u16();
    found.name = reader.text();
    return reader.complete();
}

}  // namespace session_search

SessionSearch::SessionSearch() : socket_(openSocket(SOCK_DGRAM | SOCK_NONBLOCK)) {
    int allow = 1;
    // Without SO_BROADCAST, sendto to a broadcast address is refused by the system.
    if (socket_ >= 0) setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &allow, sizeof allow);
}

SessionSearch::~SessionSearch() {
    if (socket_ >= 0) closeSocket(socket_);
}

void SessionSearch::ask(const std::vector<uint32_t>& addresses, int port) {
    if (socket_ < 0) return;
    // The bytes after the magic and version stay zero; this padding is what makes a query as large
    // as an answer.
    std::vector<uint8_t> query(session_search::querySize, 0);
    std::memcpy(query.data(), session_search::queryMagic, 4);
    query[4] = session_wire::version;
    for (uint32_t address : addresses) {
        sockaddr_in target = socketAddress(address, port);
        sendto(socket_, query.data(), query.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&target), sizeof target);
    }
}

std::vector<FoundSession> SessionSearch::collect(int milliseconds) {
    std::vector<FoundSession> found;
    // Only the first answer is waited for. After that the nonblocking socket is drained until
    // recvfrom reports nothing more, or until maxAnswers are taken.
    if (socket_ < 0 || waitForSocket(socket_, POLLIN, milliseconds) != WaitResult::Ready) return found;
    uint8_t buffer[512];
    while (found.size() < session_search::maxAnswers) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t got = recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) break;
        FoundSession session;
        // Datagrams that are not answers are skipped without counting toward maxAnswers.
        if (!session_search::readAnswer(buffer, static_cast<size_t>(got), session)) continue;
        session.address = addressOf(from);
        session.port = portOf(from);
        found.push_back(session);
    }
    return found;
}

bool findSessionNamed(const std::string& name, const std::vector<uint32_t>& addresses, int port, FoundSession& found) {
    // With 1500 ms overall and a new query every 250 ms, about six rounds of queries go out.
    constexpr int searchMilliseconds = 1500, repeatMilliseconds = 250;
    SessionSearch search;
    Deadline deadline(searchMilliseconds);
    while (deadline.remaining() > 0) {
        search.ask(addresses, port);
        Deadline repeat(repeatMilliseconds);
        // collect can return early with answers for other names, so it is called again with what
        // is left of the round.
        while (repeat.remaining() > 0) {
            for (const FoundSession& session : search.collect(repeat.remaining())) {
                if (session.name != name) continue;
                found = session;
                return true;
            }
        }
    }
    return false;
}
