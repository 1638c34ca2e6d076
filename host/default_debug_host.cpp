/*
 * Gives the stand-alone executable a debugging host whose hooks do nothing, except that a serious
 * message is written to standard error and shown in an "Error!" box with its place added.
 */
#include "host/debug_host.h"
#include "host/message_box.h"
#include "startup/error_place.h"

namespace {

class StandaloneDebugHost final : public DebugHost {
public:
    void resumed() override {}
    void suspended() override {}
    void statement(int, const char*) override {}
    void enterScope(void*, const char*, const char*) override {}
    void leaveScope() override {}
    void log(const char*) override {}
    void message(const char* text, bool serious) override {
        if (serious) showMessageBox("Error!", describeWithPlace(text));
    }
    void reserved() override {}
};

}  // namespace

DebugHost& defaultDebugHost() {
    // A function-local static, so one instance serves the whole process and is built on first use.
    static StandaloneDebugHost host;
    return host;
}
