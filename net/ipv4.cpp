/*
 * Converts IPv4 addresses between host-order integers, dotted text and sockaddr_in, and resolves
 * names to such integers through inet_aton or getaddrinfo.
 */
#include "net/ipv4.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <cstring>

std::string dottedText(uint32_t address) {
    return std::to_string(address >> 24) + '.' + std::to_string(address >> 16 & 255) + '.' +
           std::to_string(address >> 8 & 255) + '.' + std::to_string(address & 255);
}

std::vector<uint32_t> lookupHost(const std::string& name) {
    std::vector<uint32_t> found;
    in_addr dotted;
    // Dotted text is its own answer, with no lookup; s_addr is in network order, hence ntohl.
    if (inet_aton(name.c_str(), &dotted)) {
        found.push_back(ntohl(dotted.s_addr));
        return found;
    }
    if (name.empty()) return found;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type keeps getaddrinfo from listing each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answers = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &answers) != 0) return found;
    for (addrinfo* answer = answers; answer; answer = answer->ai_next) {
        if (answer->ai_family != AF_INET || answer->ai_addrlen < sizeof(sockaddr_in)) continue;
        uint32_t address = addressOf(*reinterpret_cast<const sockaddr_in*>(answer->ai_addr));
        if (std::find(found.begin(), found.end(), address) == found.end()) found.push_back(address);
    }
    // Reached only after getaddrinfo succeeded, so there is a list to free.
    freeaddrinfo(answers);
    return found;
}

sockaddr_in socketAddress(uint32_t address, int port) {
    sockaddr_in socket{};
    socket.sin_family = AF_INET;
    socket.sin_addr.s_addr = htonl(address);
    socket.sin_port = htons(static_cast<uint16_t>(port));
    return socket;
}

uint32_t addressOf(const sockaddr_in& socket) { return ntohl(socket.sin_addr.s_addr); }

int portOf(const sockaddr_in& socket) { return ntohs(socket.sin_port); }
