#include "audio/engine/decoder.h"

#include <cstring>

namespace sound {

namespace {

// An ID3 tag or an MPEG frame header at the very start.
bool startsLikeMpeg(const FileBytes& bytes) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0) return true;
    return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

}  // namespace

// libsndfile reads MPEG audio as well, but reports every damaged frame on the standard error, so what
// starts as MPEG audio goes to mpg123 alone, which is kept quiet. mpg123 also finds MPEG audio after junk
// that libsndfile does not know.
std::unique_ptr<Decoder> openDecoder(std::shared_ptr<const FileBytes> bytes, bool rawPcm) {
    if (!bytes || bytes->empty()) return nullptr;
    if (!startsLikeMpeg(*bytes)) {
        if (auto decoder = openSndfileDecoder(bytes)) return decoder;
    }
    if (auto decoder = openMpegDecoder(bytes)) return decoder;
    if (rawPcm) return openRawPcmDecoder(bytes);
    return nullptr;
}

}  // namespace sound
