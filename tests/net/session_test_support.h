// For the session tests in one process: sessions on a free port, waiting for their events, and the raw ENet
// connection of raw_peer.h that speaks the session protocol by hand.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "net/session/session.h"
#include "net_test_support.h"
#include "raw_peer.h"

namespace net_test {

// The next event of the session within a few seconds.
inline std::optional<SessionEvent> nextEvent(Session& session, int milliseconds = 3000) {
    for (int waited = 0; waited < milliseconds; waited += 5) {
        SessionEvent event;
        if (session.nextEvent(event)) return event;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

}  // namespace net_test
