/*
 * Compiles test sources against the names of every command the runtime registers, then links the
 * resulting image into this process and runs it. LinkedRun parses and links in its constructor,
 * and leaves code_ null if either step fails. run() executes the linked block under a
 * RecordingDebugHost and copies out its log lines and messages. intAt and floatAt then read
 * globals at their symbol offsets in that block, which the destructor hands back to releaseCode.
 */
#include "compile_helpers.h"

#include <cstring>

#include "startup/command_registry.h"
#include "startup/linker.h"
#include "startup/runtime_interface.h"
#include "support/recording_debug_host.h"

const std::vector<std::string>& registeredNames() {
    // Built once, on first use, from a freshly filled registry, and kept for the rest of the
    // process.
    static const std::vector<std::string> names = [] {
        CommandRegistry registry;
        CommandRegistry::fill(registry);
        std::vector<std::string> all;
        for (const CommandRegistry::Entry& entry : registry.entries()) all.push_back(entry.name);
        return all;
    }();
    return names;
}

vorn::CompileResult compileSource(const std::string& text, bool debug, const std::string& path) {
    vorn::CompileOptions options;
    options.debug = debug;
    return vorn::compileText(path, text, registeredNames(), options);
}

std::string firstError(const std::string& text) {
    vorn::CompileResult result = compileSource(text);
    // Returns an empty string when the source compiles, so callers can compare against "" to mean
    // no error.
    return result.errors.empty() ? std::string() : result.errors.front().text();
}

LinkedRun::LinkedRun(const std::vector<uint8_t>& image) {
    // If parsing or linking fails, the constructor returns early with code_ still null, so
    // linked() reports false.
    if (!vorn::ModuleImage::parse(image, image_)) return;
    LinkResult result = linkModule(image.data(), image.size(), *runtimeGetRuntime());
    if (result.status != LinkResult::Linked) return;
    code_ = result.code;
    size_ = result.codeSize;
}

LinkedRun::~LinkedRun() {
    // releaseCode takes a LinkResult, so one is rebuilt from the pointer and size kept at link
    // time.
    LinkResult result;
    result.code = code_;
    result.codeSize = size_;
    releaseCode(result);
}

void LinkedRun::run() {
    RecordingDebugHost host;
    // The host lives only for this call, so its log lines and messages are copied out before it
    // goes.
    runtimeGetRuntime()->execute(reinterpret_cast<ProgramEntry>(code_), "", &host);
    log_ = host.logLines;
    messages_ = host.messages;
}

int32_t LinkedRun::intAt(const std::string& symbol) const {
    int64_t offset = image_.symbol(symbol);
    int32_t value = 0;
    // A missing symbol (offset -1), or a field that would run past the end of the block, reads as
    // 0.
    if (offset >= 0 && static_cast<size_t>(offset) + 4 <= size_) std::memcpy(&value, code_ + offset, 4);
    return value;
}

float LinkedRun::floatAt(const std::string& symbol) const {
    int32_t bits = intAt(symbol);
    float value;
    // memcpy reinterprets the 32 bits as a float without breaking aliasing rules.
    std::memcpy(&value, &bits, 4);
    return value;
}
