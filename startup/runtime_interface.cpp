/*
 * Implements the one runtime object a debugging host drives. It hands out the registry's symbol
 * names one per call, looks up their values, keeps the instance handle, forwards suspend, resume
 * and end as host requests, and runs the program's entry.
 */
#include "startup/runtime_interface.h"

#include <ostream>

#include "host/host_runtime.h"
#include "startup/command_registry.h"
#include "startup/run_program.h"

namespace {

class Runtime final : public RuntimeInterface {
public:
    int version() override { return 180; }

    // Fills the registry when it is empty and then returns one name per call. Past the last entry
    // it clears the registry and returns null, so the next call starts a fresh pass.
    const char* nextSymbol() override {
        if (registry_.empty()) {
            CommandRegistry::fill(registry_);
            position_ = 0;
        }
        if (position_ >= registry_.entries().size()) {
            registry_.clear();
            return nullptr;
        }
        return registry_.entries()[position_++].name;
    }

    // Reads the registry as last filled, which is cleared again once nextSymbol has returned null
    // or after shutdown.
    int symbolValue(const char* name) override { return name ? registry_.value(name) : -1; }

    void setInstance(void* instance) override { instance_ = instance; }

    void shutdown() override { registry_.clear(); }

    void asyncSuspend() override { HostRuntime::postRequest(HostRequest::Suspend); }
    void asyncResume() override { HostRuntime::postRequest(HostRequest::Resume); }
    void asyncEnd() override { HostRuntime::postRequest(HostRequest::End); }

    void checkMemory(std::streambuf* output) override { std::ostream stream(output); }

    void execute(ProgramEntry entry, const char* arguments, DebugHost* debugHost) override {
        executeProgram(instance_, entry, arguments ? arguments : "", debugHost);
    }

    void* instance() const { return instance_; }

private:
    CommandRegistry registry_;
    size_t position_ = 0;
    void* instance_ = nullptr;
};

Runtime* theRuntime = nullptr;

}  // namespace

// Created on the first call and never deleted, since the interface's destructor is protected.
// Every later call returns the same object.
extern "C" __attribute__((visibility("default"))) RuntimeInterface* runtimeGetRuntime() {
    if (!theRuntime) theRuntime = new Runtime();
    return theRuntime;
}

void* runtimeInstance() { return theRuntime ? theRuntime->instance() : nullptr; }
