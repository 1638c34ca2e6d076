// IPv4 addresses as programs see them: 32-bit integers in host order, a.b.c.d being a * 2^24 + ... + d.
#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

// The text a.b.c.d of the four bytes, most significant first.
std::string dottedText(uint32_t address);

// Every IPv4 address a name stands for, in the resolver's order without repeats; a dotted address is its
// own answer. Empty when the name does not resolve.
std::vector<uint32_t> lookupHost(const std::string& name);

// A socket address for address and port, both in host order.
sockaddr_in socketAddress(uint32_t address, int port);
uint32_t addressOf(const sockaddr_in& socket);
int portOf(const sockaddr_in& socket);
