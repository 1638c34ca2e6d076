// Source text as vorn reads it, compiled for release and for debug: compile errors or an image the linker
// accepts, never a crash or a hang. Include statements find no file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "startup/command_registry.h"
#include "startup/linker.h"
#include "startup/runtime_interface.h"

namespace {

std::vector<std::string> commandNames;

bool noFiles(const std::string&, std::string&) { return false; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    for (const CommandRegistry::Entry& entry : registry.entries()) commandNames.push_back(entry.name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (bool debug : {false, true}) {
        vorn::CompileOptions options;
        options.debug = debug;
        vorn::CompileResult result = vorn::compileText("fuzz.vb", text, commandNames, options, noFiles);
        if (!result.ok()) {
            if (!result.image.empty()) std::abort();  // errors and an image together
            continue;
        }
        LinkResult linked = linkModule(result.image.data(), result.image.size(), *runtimeGetRuntime());
        if (linked.status != LinkResult::Linked) std::abort();  // the compiler wrote an image the linker refuses
        releaseCode(linked);
    }
    return 0;
}
