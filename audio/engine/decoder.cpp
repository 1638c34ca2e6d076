#include "audio/engine/decoder.h"

namespace sound {

std::unique_ptr<Decoder> openDecoder(std::shared_ptr<const FileBytes> bytes, bool rawPcm) {
    if (!bytes || bytes->empty()) return nullptr;
    if (auto decoder = openSndfileDecoder(bytes)) return decoder;
    if (auto decoder = openMpegDecoder(bytes)) return decoder;
    if (rawPcm) return openRawPcmDecoder(bytes);
    return nullptr;
}

}  // namespace sound
