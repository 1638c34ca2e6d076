// WAV, AIFF, FLAC, Ogg Vorbis and Opus through libsndfile.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/engine/decoder.h"
#include "core/optional_library.h"

namespace sound {

namespace {

// One list of libsndfile names feeds both the table's fields and the lookup lambda below.
#define VORN_SNDFILE_FUNCTIONS(F) F(sf_close) F(sf_open_virtual) F(sf_readf_float) F(sf_seek)

struct SndfileFunctions {
    VORN_SNDFILE_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// libsndfile, opened with the first file it is asked to read; null when it cannot be.
const SndfileFunctions* sndfile() {
    return openLibraries<SndfileFunctions>(
        {VORN_LIBRARIES_SNDFILE},
        [](OptionalLibraries& library, SndfileFunctions& table) { VORN_SNDFILE_FUNCTIONS(VORN_FIND_FUNCTION) });
}

// libsndfile reads the file's bytes from memory through these callbacks.
struct MemoryReader {
    std::shared_ptr<const FileBytes> bytes;
    // Byte offset of the next read; seek keeps it between 0 and the size.
    sf_count_t position = 0;

    static sf_count_t length(void* user) { return static_cast<sf_count_t>(self(user).bytes->size()); }
    // SEEK_CUR and SEEK_END count from the position and the size, anything else from 0; a target
    // outside the bytes gives -1 and leaves the position unchanged.
    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        MemoryReader& reader = self(user);
        sf_count_t size = length(user);
        sf_count_t base = whence == SEEK_CUR ? reader.position : whence == SEEK_END ? size : 0;
        sf_count_t target = base + offset;
        if (target < 0 || target > size) return -1;
        reader.position = target;
        return target;
    }
    static sf_count_t read(void* out, sf_count_t count, void* user) {
        MemoryReader& reader = self(user);
        sf_count_t available = length(user) - reader.position;
        if (count > available) count = available;
        // At or past the end nothing is copied, and 0 tells libsndfile the data is over.
        if (count <= 0) return 0;
        std::copy_n(reader.bytes->data() + reader.position, count, static_cast<unsigned char*>(out));
        reader.position += count;
        return count;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return self(user).position; }
    static MemoryReader& self(void* user) { return *static_cast<MemoryReader*>(user); }
};

class SndfileDecoder final : public Decoder {
public:
    // reader_ lives inside the decoder and is handed to libsndfile by address, so it stays valid
    // as long as file_.
    explicit SndfileDecoder(std::shared_ptr<const FileBytes> bytes) { reader_.bytes = std::move(bytes); }
    ~SndfileDecoder() override {
        if (file_) sndfile()->sf_close(file_);
    }

    bool open() {
        // One static table serves every decoder, since each callback finds its reader through the
        // user pointer.
        static SF_VIRTUAL_IO io = {&MemoryReader::length, &MemoryReader::seek, &MemoryReader::read,
                                   &MemoryReader::write, &MemoryReader::tell};
        // info starts zeroed, as libsndfile expects when it is to find the format itself.
        SF_INFO info{};
        file_ = sndfile()->sf_open_virtual(&io, SFM_READ, &info, &reader_);
        if (!file_) return false;
        // More than 256 channels or no rate is refused; up to 256 are folded to stereo by
        // readFolded.
        if (info.channels < 1 || info.channels > 256 || info.samplerate < 1) return false;
        sourceChannels_ = info.channels;
        // channels_ keeps the 1 or 2 that Decoder promises; sourceChannels_ keeps the file's own
        // count for folding.
        channels_ = info.channels == 1 ? 1 : 2;
        rate_ = info.samplerate;
        return true;
    }

    int read(float* out, int frames) override {
        int got = readFolded(out, frames);
        // Clamping follows folding, so it covers only the got × channels_ floats actually written.
        keepInFullScale(out, static_cast<size_t>(got) * channels_);
        return got;
    }

    // sf_seek returns the new frame offset, so 0 means the start was reached.
    bool rewind() override { return sndfile()->sf_seek(file_, 0, SEEK_SET) == 0; }

private:
    static int clampCount(sf_count_t count) { return count > 0 ? static_cast<int>(count) : 0; }

    // Floating-point files may hold anything: values beyond full scale are held to it and values that are
    // no number become silence, so that one damaged file cannot spoil the whole mix.
    static void keepInFullScale(float* samples, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            float value = samples[i];
            samples[i] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
        }
    }

    int readFolded(float* out, int frames) {
        // Mono and stereo files already match channels_, so they are read straight into out.
        if (sourceChannels_ <= 2) return clampCount(sndfile()->sf_readf_float(file_, out, frames));
        // More than two channels fold down: even channels to the left, odd ones to the right.
        wide_.resize(static_cast<size_t>(frames) * sourceChannels_);
        int got = clampCount(sndfile()->sf_readf_float(file_, wide_.data(), frames));
        for (int frame = 0; frame < got; ++frame) {
            const float* source = &wide_[static_cast<size_t>(frame) * sourceChannels_];
            float sums[2] = {0, 0};
            int counts[2] = {0, 0};
            for (int channel = 0; channel < sourceChannels_; ++channel) {
                sums[channel & 1] += source[channel];
                ++counts[channel & 1];
            }
            // With three or more channels both sides have at least one, so neither count is 0;
            // example: six channels give left the mean of 0, 2 and 4 and right the mean of 1, 3
            // and 5.
            out[frame * 2] = sums[0] / counts[0];
            out[frame * 2 + 1] = sums[1] / counts[1];
        }
        return got;
    }

    MemoryReader reader_;
    SNDFILE* file_ = nullptr;
    int sourceChannels_ = 0;
    std::vector<float> wide_;
};

}  // namespace

std::unique_ptr<Decoder> openSndfileDecoder(std::shared_ptr<const FileBytes> bytes) {
    if (!sndfile()) return nullptr;
    auto decoder = std::make_unique<SndfileDecoder>(std::move(bytes));
    if (!decoder->open()) return nullptr;
    return decoder;
}

}  // namespace sound
