// Tracker modules (XM, IT, S3M, MOD and the rest libopenmpt knows), played as their order list says:
// a song that jumps back or has a restart position keeps playing.
#include <libopenmpt/libopenmpt.h>

#include "audio/engine/module_renderer.h"
#include "core/optional_library.h"

namespace sound {

namespace {

#define VORN_OPENMPT_FUNCTIONS(F)                                                                            \
    F(openmpt_error_func_ignore) F(openmpt_log_func_silent) F(openmpt_module_create_from_memory2)            \
    F(openmpt_module_destroy) F(openmpt_module_read_interleaved_float_stereo)                                \
    F(openmpt_module_set_position_seconds) F(openmpt_module_set_repeat_count) F(openmpt_probe_file_header)

struct OpenmptFunctions {
    VORN_OPENMPT_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// libopenmpt, opened with the first module it is asked to play; null when it cannot be.
const OpenmptFunctions* openmpt() {
    return openLibraries<OpenmptFunctions>(
        {VORN_LIBRARIES_OPENMPT},
        [](OptionalLibraries& library, OpenmptFunctions& table) { VORN_OPENMPT_FUNCTIONS(VORN_FIND_FUNCTION) });
}

class TrackerModule final : public ModuleRenderer {
public:
    explicit TrackerModule(openmpt_module* module) : module_(module) {}
    ~TrackerModule() override { openmpt()->openmpt_module_destroy(module_); }

    int render(float* out, int frames, int rate) override {
        return static_cast<int>(openmpt()->openmpt_module_read_interleaved_float_stereo(module_, rate, frames, out));
    }

    void rewind() override { openmpt()->openmpt_module_set_position_seconds(module_, 0.0); }

private:
    openmpt_module* module_;
};

}  // namespace

std::unique_ptr<ModuleRenderer> openTrackerModule(std::shared_ptr<const FileBytes> bytes) {
    if (!bytes || bytes->empty() || !openmpt()) return nullptr;
    int probe = openmpt()->openmpt_probe_file_header(
        OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, bytes->data(), bytes->size(), bytes->size(),
        openmpt()->openmpt_log_func_silent, nullptr, openmpt()->openmpt_error_func_ignore, nullptr, nullptr, nullptr);
    if (probe != OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS) return nullptr;
    openmpt_module* module = openmpt()->openmpt_module_create_from_memory2(
        bytes->data(), bytes->size(), openmpt()->openmpt_log_func_silent, nullptr, openmpt()->openmpt_error_func_ignore,
        nullptr, nullptr, nullptr, nullptr);
    if (!module) return nullptr;
    openmpt()->openmpt_module_set_repeat_count(module, -1);
    return std::make_unique<TrackerModule>(module);
}

}  // namespace sound
