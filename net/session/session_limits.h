// The timing and budgets of sessions, shared by the host and member roles.
#pragma once
#include <enet/enet.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "net/session/session_wire.h"

namespace session_limits {

constexpr size_t channels = 2;  // 0 reliable, 1 unreliable
constexpr size_t peerLimit = session_wire::maxMembers + 8;  // members plus connections still arriving
// A connection that stops answering is given up after this many milliseconds at most.
constexpr enet_uint32 timeoutMinimum = 2000;
constexpr enet_uint32 timeoutMaximum = 5000;
constexpr auto joinWait = std::chrono::seconds(5);     // for a host's welcome
constexpr auto arrivalWait = std::chrono::seconds(3);  // for a new connection's Join or Rejoin
constexpr auto rejoinWait = std::chrono::seconds(5);   // for the members after the host moved here
constexpr double packetBurst = 1000;      // packets a member may send at once
constexpr double packetsPerSecond = 1000; // and on average
constexpr double searchBurst = 50;        // search answers a host sends at once, and per second
constexpr size_t eventsPerRound = 1000;   // network events handled before the program gets a turn

// The owner of a player id: its high 16 bits.
inline uint16_t ownerOf(int32_t player) { return static_cast<uint16_t>(static_cast<uint32_t>(player) >> 16); }

}  // namespace session_limits
