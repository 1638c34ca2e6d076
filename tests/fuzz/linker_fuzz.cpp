// Module images as the stand-alone executable reads them from its resource: linked or refused, never a
// crash, and a linked block always lies wholly inside the memory it was given.
#include <cstdint>
#include <cstdlib>

#include "startup/linker.h"
#include "startup/runtime_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LinkResult linked = linkModule(data, size, *runtimeGetRuntime());
    if ((linked.status == LinkResult::Linked) != (linked.code != nullptr)) std::abort();
    releaseCode(linked);
    return 0;
}
