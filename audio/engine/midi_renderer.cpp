// Standard MIDI files played once through a General MIDI sound font with FluidSynth. The player is
// driven by the synthesizer's own sample clock, so rendering is all it needs: no thread of its own.
#include <fluidsynth.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "audio/engine/module_renderer.h"
#include "core/optional_library.h"

namespace sound {

namespace {

#define VORN_FLUIDSYNTH_FUNCTIONS(F)                                                                        \
    F(delete_fluid_player) F(delete_fluid_settings) F(delete_fluid_synth) F(fluid_player_add_mem)          \
    F(fluid_player_get_status) F(fluid_player_play) F(fluid_player_seek) F(fluid_player_stop)               \
    F(fluid_set_log_function) F(fluid_settings_setint) F(fluid_settings_setnum) F(fluid_settings_setstr)    \
    F(fluid_synth_sfload) F(fluid_synth_system_reset) F(fluid_synth_write_float) F(new_fluid_player)        \
    F(new_fluid_settings) F(new_fluid_synth)

struct FluidSynthFunctions {
    VORN_FLUIDSYNTH_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// FluidSynth, opened with the first MIDI file played; null when it cannot be.
const FluidSynthFunctions* fluidsynth() {
    return openLibraries<FluidSynthFunctions>(
        {VORN_LIBRARIES_FLUIDSYNTH},
        [](OptionalLibraries& library, FluidSynthFunctions& table) { VORN_FLUIDSYNTH_FUNCTIONS(VORN_FIND_FUNCTION) });
}

// The sound fonts installed by the set-up, the system's choice first.
const char* const soundFontPaths[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

uint32_t bigEndian(const unsigned char* bytes, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

// A header chunk, then as many whole track chunks as it announces (chunks of other kinds may come between).
bool isMidiFile(const FileBytes& bytes) {
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return false;
    uint32_t headerLength = bigEndian(&bytes[4], 4);
    uint32_t tracks = bigEndian(&bytes[10], 2);
    if (headerLength < 6 || headerLength > bytes.size() - 8 || tracks == 0) return false;
    size_t position = 8 + headerLength;
    uint32_t found = 0;
    while (found < tracks && bytes.size() - position >= 8) {
        uint32_t length = bigEndian(&bytes[position + 4], 4);
        if (length > bytes.size() - position - 8) return false;
        if (std::memcmp(&bytes[position], "MTrk", 4) == 0) ++found;
        position += 8 + length;
    }
    return found == tracks;
}

class MidiModule final : public ModuleRenderer {
public:
    ~MidiModule() override {
        if (player_) fluidsynth()->delete_fluid_player(player_);
        if (synth_) fluidsynth()->delete_fluid_synth(synth_);
        if (settings_) fluidsynth()->delete_fluid_settings(settings_);
    }

    bool open(const FileBytes& bytes, int rate) {
        const char* soundFont = findSoundFont();
        if (!soundFont) return false;
        settings_ = fluidsynth()->new_fluid_settings();
        if (!settings_) return false;
        fluidsynth()->fluid_settings_setnum(settings_, "synth.sample-rate", rate);
        fluidsynth()->fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);  // only the instruments used
        fluidsynth()->fluid_settings_setint(settings_, "synth.threadsafe-api", 0);  // one thread at a time uses it
        fluidsynth()->fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = fluidsynth()->new_fluid_synth(settings_);
        if (!synth_ || fluidsynth()->fluid_synth_sfload(synth_, soundFont, 1) == FLUID_FAILED) return false;
        player_ = fluidsynth()->new_fluid_player(synth_);
        return player_ && fluidsynth()->fluid_player_add_mem(player_, bytes.data(), bytes.size()) == FLUID_OK;
    }

    int render(float* out, int frames, int rate) override {
        if (fluidsynth()->fluid_player_get_status(player_) == FLUID_PLAYER_READY)
            fluidsynth()->fluid_player_play(player_);
        if (fluidsynth()->fluid_player_get_status(player_) == FLUID_PLAYER_DONE) return 0;
        fluidsynth()->fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2);
        return frames;
    }

    void rewind() override {
        fluidsynth()->fluid_player_stop(player_);
        fluidsynth()->fluid_synth_system_reset(synth_);
        fluidsynth()->fluid_player_seek(player_, 0);
        fluidsynth()->fluid_player_play(player_);
    }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
};

void silenceFluidSynthLog() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluidsynth()->fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

// The file VORN_SOUNDFONT names (a bundle's launcher names the one it carries), else the first installed.
const char* findSoundFont() {
    struct stat info;
    const char* chosen = std::getenv("VORN_SOUNDFONT");
    if (chosen && stat(chosen, &info) == 0 && S_ISREG(info.st_mode)) return chosen;
    for (const char* path : soundFontPaths)
        if (stat(path, &info) == 0 && S_ISREG(info.st_mode)) return path;
    return nullptr;
}

std::unique_ptr<ModuleRenderer> openMidiModule(std::shared_ptr<const FileBytes> bytes, int rate) {
    if (!bytes || !isMidiFile(*bytes) || !fluidsynth()) return nullptr;
    static std::once_flag quiet;
    std::call_once(quiet, silenceFluidSynthLog);
    auto module = std::make_unique<MidiModule>();
    if (!module->open(*bytes, rate)) return nullptr;
    return module;
}

}  // namespace sound
