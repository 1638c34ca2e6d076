// A fixture for the socket commands called directly, with the stream and socket modules around a host.
#pragma once
#include "io/stream_commands.h"
#include "net/sockets_commands.h"
#include "net_test_support.h"
#include "support/hosted_test.h"
#include "support/runtime_error_capture.h"

namespace net_test {

class SocketsTest : public HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stream_create());
        ASSERT_TRUE(sockets_create());
    }

    void TearDown() override {
        sockets_destroy();
        stream_destroy();
        HostedTest::TearDown();
    }
};

}  // namespace net_test
