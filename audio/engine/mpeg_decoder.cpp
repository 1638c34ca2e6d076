// MPEG audio layers I–III through mpg123, quietly, also where junk comes before the first frame.
#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "audio/engine/decoder.h"
#include "core/optional_library.h"

namespace sound {

namespace {

// One list of mpg123 names feeds both the table's fields and the lookup lambda below, so the two
// stay in step.
#define VORN_MPG123_FUNCTIONS(F)                                                                          \
    F(mpg123_delete) F(mpg123_format) F(mpg123_format_none) F(mpg123_getformat) F(mpg123_init) F(mpg123_new) \
    F(mpg123_open_handle) F(mpg123_param) F(mpg123_rates) F(mpg123_read) F(mpg123_replace_reader_handle)      \
    F(mpg123_seek)

struct Mpg123Functions {
    VORN_MPG123_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// mpg123, opened with the first file it is asked to read; null when it cannot be.
const Mpg123Functions* mpg123() {
    return openLibraries<Mpg123Functions>(
        {VORN_LIBRARIES_MPG123},
        [](OptionalLibraries& library, Mpg123Functions& table) { VORN_MPG123_FUNCTIONS(VORN_FIND_FUNCTION) });
}

class MpegDecoder final : public Decoder {
public:
    explicit MpegDecoder(std::shared_ptr<const FileBytes> bytes) : bytes_(std::move(bytes)) {}
    ~MpegDecoder() override {
        if (handle_) mpg123()->mpg123_delete(handle_);
    }

    bool open() {
        static std::once_flag initialisation;
        std::call_once(initialisation, [] { mpg123()->mpg123_init(); });
        handle_ = mpg123()->mpg123_new(nullptr, nullptr);
        if (!handle_) return false;
        mpg123()->mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Clearing every output format and then allowing each supported rate in mono or stereo
        // with 32-bit float makes mpg123 hand out floats, which read copies straight into out.
        mpg123()->mpg123_format_none(handle_);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123()->mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123()->mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        // mpg123 reads from the shared bytes through readBytes and seekBytes, with this decoder as
        // the handle it passes back to them; no file is opened.
        if (mpg123()->mpg123_replace_reader_handle(handle_, &readBytes, &seekBytes, nullptr) != MPG123_OK) return false;
        if (mpg123()->mpg123_open_handle(handle_, this) != MPG123_OK) return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        // Bytes from which mpg123 can find no format fail here, and openDecoder moves on to its
        // next choice.
        if (mpg123()->mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return false;
        // These checks keep channels_ at 1 or 2, as Decoder promises, and rate_ positive.
        if (encoding != MPG123_ENC_FLOAT_32 || channels < 1 || channels > 2 || rate < 1) return false;
        rate_ = static_cast<int>(rate);
        channels_ = channels;
        return true;
    }

    int read(float* out, int frames) override {
        // Requests are in bytes: 512 stereo frames are 512 × 2 × 4 = 4096 bytes.
        size_t wanted = static_cast<size_t>(frames) * channels_ * sizeof(float);
        size_t done = 0;
        for (;;) {
            int result = mpg123()->mpg123_read(handle_, reinterpret_cast<unsigned char*>(out), wanted, &done);
            // A change of format mid-file keeps the layout the stream started with.
            if (result == MPG123_NEW_FORMAT && done == 0) continue;
            // Any other result, the end of the stream included, stops the loop, and the frames
            // counted in done are returned.
            break;
        }
        // Bytes become frames; a partial frame at the tail is dropped by the division.
        return static_cast<int>(done / (channels_ * sizeof(float)));
    }

    bool rewind() override { return mpg123()->mpg123_seek(handle_, 0, SEEK_SET) >= 0; }

private:
    // The copy is capped by what remains past position_, so at the end 0 is returned, which mpg123
    // takes as the end of the data.
    static mpg123_ssize_t readBytes(void* user, void* out, size_t count) {
        auto& self = *static_cast<MpegDecoder*>(user);
        // position_ stays within the bytes because seekBytes refuses targets past the end, so this
        // subtraction never wraps.
        size_t available = self.bytes_->size() - self.position_;
        count = std::min(count, available);
        std::copy_n(self.bytes_->data() + self.position_, count, static_cast<unsigned char*>(out));
        self.position_ += count;
        return static_cast<mpg123_ssize_t>(count);
    }
    static off_t seekBytes(void* user, off_t offset, int whence) {
        auto& self = *static_cast<MpegDecoder*>(user);
        long long size = static_cast<long long>(self.bytes_->size());
        long long base = whence == SEEK_CUR ? static_cast<long long>(self.position_) : whence == SEEK_END ? size : 0;
        long long target = base + offset;
        // Example: with 1000 bytes, SEEK_END and offset -10 move to 990; offset 5 would give 1005
        // and is refused with -1.
        if (target < 0 || target > size) return -1;
        self.position_ = static_cast<size_t>(target);
        return static_cast<off_t>(target);
    }

    std::shared_ptr<const FileBytes> bytes_;
    size_t position_ = 0;
    mpg123_handle* handle_ = nullptr;
};

}  // namespace

// Null when mpg123 cannot be loaded or the bytes do not open as MPEG audio.
std::unique_ptr<Decoder> openMpegDecoder(std::shared_ptr<const FileBytes> bytes) {
    if (!mpg123()) return nullptr;
    auto decoder = std::make_unique<MpegDecoder>(std::move(bytes));
    if (!decoder->open()) return nullptr;
    return decoder;
}

}  // namespace sound
