/*
 * Works out where sessions are. The port comes from VORN_NET_PORT when it holds a valid number,
 * and from a fixed default otherwise. parseSessionAddress splits an optional ":port" off a host
 * and resolves the rest with lookupHost. localSearchAddresses builds a list of query targets with
 * no duplicates, taken from VORN_NET_BROADCAST or from the machine's interfaces.
 */
#include "net/session/session_addresses.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "net/ipv4.h"

namespace {

constexpr int defaultSessionPort = 28650;

// A port number 1 ... 65535, or 0.
int portNumber(const std::string& text) {
    // The size and digit checks run before atoi, so atoi never sees a sign, spaces or more than
    // five digits; "99999" passes them but fails the range test below and gives 0.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    int port = std::atoi(text.c_str());
    return port <= 65535 ? port : 0;
}

void addOnce(std::vector<uint32_t>& addresses, uint32_t address) {
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
}

}  // namespace

int sessionPort() {
    const char* configured = std::getenv("VORN_NET_PORT");
    // An unset variable, text like "abc" and "0" all yield 0, which falls back to the default.
    int port = configured ? portNumber(configured) : 0;
    return port ? port : defaultSessionPort;
}

bool parseSessionAddress(const std::string& text, uint32_t& address, int& port) {
    std::string host = text;
    port = sessionPort();
    // rfind takes the last colon, so "lobby:9000" splits into "lobby" and 9000; a bad port after a
    // colon fails the whole parse rather than falling back to the session port.
    size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        port = portNumber(text.substr(colon + 1));
        host = text.substr(0, colon);
        if (!port) return false;
    }
    std::vector<uint32_t> found = lookupHost(host);
    if (found.empty()) return false;
    address = found.front();
    return true;
}

std::vector<uint32_t> localSearchAddresses() {
    std::vector<uint32_t> addresses;
    // When the variable is set, only its entries are used: names that do not resolve add nothing,
    // and loopback is not appended.
    if (const char* listed = std::getenv("VORN_NET_BROADCAST")) {
        std::istringstream names(listed);
        for (std::string name; std::getline(names, name, ',');) {
            for (uint32_t address : lookupHost(name)) addOnce(addresses, address);
        }
        return addresses;
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
            bool broadcasts = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_BROADCAST);
            // An interface counts only when it is up, can broadcast and has an IPv4 broadcast
            // address.
            if (!broadcasts || !entry->ifa_broadaddr || entry->ifa_broadaddr->sa_family != AF_INET) continue;
            addOnce(addresses, addressOf(*reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)));
        }
        freeifaddrs(interfaces);
    }
    // Loopback is asked on this path even when getifaddrs fails, so a host on this same machine
    // can still be found.
    addOnce(addresses, INADDR_LOOPBACK);
    return addresses;
}
