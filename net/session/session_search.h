// Finding sessions: a searcher sends a query to an address (or a broadcast address) at the session port,
// and every host there answers with its session's name and number of players. A query is padded to the
// size of the largest answer, so a forged query never makes a host send more than it received.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FoundSession {
    std::string name;
    uint32_t address = 0;  // host order
    int port = 0;
    int players = 0;
};

namespace session_search {

constexpr size_t querySize = 264;
bool isQuery(const uint8_t* bytes, size_t size);
std::vector<uint8_t> answer(const std::string& name, int players);

}  // namespace session_search

class SessionSearch {
public:
    SessionSearch();  // opens a socket of its own, allowed to broadcast
    ~SessionSearch();
    bool ready() const { return socket_ >= 0; }  // false when no socket could be had
    SessionSearch(const SessionSearch&) = delete;
    SessionSearch& operator=(const SessionSearch&) = delete;

    // Sends a query to each address at the port.
    void ask(const std::vector<uint32_t>& addresses, int port);
    // Waits up to milliseconds for the first answer, then takes every answer that has arrived.
    std::vector<FoundSession> collect(int milliseconds);

private:
    int socket_;
};

// Searches the addresses at the port for a session of that name for a moment (queries repeated in case one
// is lost); false when none answered with that name.
bool findSessionNamed(const std::string& name, const std::vector<uint32_t>& addresses, int port, FoundSession& found);
