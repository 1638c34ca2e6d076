// Where sessions are: the port they use, an address a program names, and the addresses a search of the
// local network asks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The session port: VORN_NET_PORT when it holds a port number, else the default.
int sessionPort();

// "host" or "host:port" (a dotted address or a name); false when it does not resolve.
bool parseSessionAddress(const std::string& text, uint32_t& address, int& port);

// The addresses a search of the local network sends its queries to: those listed in VORN_NET_BROADCAST
// (separated by commas), else the broadcast address of every network interface and loopback.
std::vector<uint32_t> localSearchAddresses();
