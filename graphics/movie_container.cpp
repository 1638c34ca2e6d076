/*
 * Opens a movie file through its own FileAccess over a regular file. libavformat is barred from
 * opening anything else, and whitelists restrict it to the known containers and to decoders of the
 * listed codecs. The first eligible video stream and the first eligible sound stream are kept, and
 * every other stream is discarded. next pulls packets for one track through readPacket, which
 * routes each packet into its track's queue or drops it. The per-call bounds and the video queue's
 * size make the sound track wait rather than read far ahead; fileEnded_ and failedReads_ are
 * shared by both tracks.
 */
#include "graphics/movie_container.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "graphics/movie_libraries.h"
#include "graphics/movie_limits.h"

namespace {

// The demuxers of the containers movies come in; every other one is refused, along with what it could
// reach (playlists, lists of other files, network addresses).
constexpr const char* knownContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,ogg,avi,mpeg,mpegts,mpegvideo,"
                                        "m4v,h264,hevc,ivf,flv,asf";

// Only streams in these codecs are chosen, and only their decoders are allowed while probing.
constexpr AVCodecID videoCodecs[] = {
    AV_CODEC_ID_H264, AV_CODEC_ID_HEVC, AV_CODEC_ID_VP8, AV_CODEC_ID_VP9, AV_CODEC_ID_AV1, AV_CODEC_ID_THEORA,
    AV_CODEC_ID_MPEG4, AV_CODEC_ID_MSMPEG4V3, AV_CODEC_ID_H263, AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO,
    AV_CODEC_ID_MJPEG, AV_CODEC_ID_WMV1, AV_CODEC_ID_WMV2, AV_CODEC_ID_WMV3, AV_CODEC_ID_VC1, AV_CODEC_ID_FLV1,
};
constexpr AVCodecID soundCodecs[] = {
    AV_CODEC_ID_AAC, AV_CODEC_ID_MP3, AV_CODEC_ID_MP2, AV_CODEC_ID_MP1, AV_CODEC_ID_VORBIS, AV_CODEC_ID_OPUS,
    AV_CODEC_ID_FLAC, AV_CODEC_ID_AC3, AV_CODEC_ID_EAC3, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16BE,
    AV_CODEC_ID_PCM_U8, AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_F32LE, AV_CODEC_ID_ADPCM_MS,
    AV_CODEC_ID_ADPCM_IMA_WAV, AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAV2,
};

template <size_t N>
bool listed(const AVCodecID (&codecs)[N], AVCodecID id) {
    for (AVCodecID known : codecs)
        if (known == id) return true;
    return false;
}

bool knownCodec(AVCodecID id) { return listed(videoCodecs, id) || listed(soundCodecs, id); }

// The names of every decoder of the known codecs, for the decoders the container opens to learn about
// its tracks.
std::string knownDecoderNames() {
    // Walks every registered codec and keeps the decoders whose id is listed, joining their names
    // with commas for codec_whitelist.
    std::string names;
    void* at = nullptr;
    while (const AVCodec* codec = ffmpeg()->av_codec_iterate(&at)) {
        if (!ffmpeg()->av_codec_is_decoder(codec) || !knownCodec(codec->id)) continue;
        if (!names.empty()) names += ',';
        names += codec->name;
    }
    return names;
}

// Bounds on what is read ahead: sound packets that arrive while the video is looked for are dropped
// beyond soundQueueBytes; the sound stops reading ahead while the video's queue holds more than this.
constexpr size_t soundQueueBytes = size_t(4) << 20;
// Sound reading halts while the video queue is past either of these bounds.
constexpr size_t videoQueueBytes = size_t(32) << 20;
constexpr size_t videoQueuePackets = 1024;
// One call to next stops after this many reads, or once more than bytesPerCall bytes have been
// read.
constexpr int readsPerCall = 4096;
constexpr int64_t bytesPerCall = int64_t(64) << 20;
constexpr int failedReadsAtEnd = 32;  // consecutive failed reads taken as the end of a damaged file
constexpr int largestStreamCount = 64;
constexpr int ioBufferBytes = 64 * 1024;

// Installed as io_open, so any nested file, playlist entry or address the demuxer asks for fails
// with EPERM.
int refuseOpening(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// Attached cover pictures are not taken as video, and neither are frame sizes outside
// movie_limits.
bool eligibleVideo(const AVStream* stream) {
    const AVCodecParameters* codec = stream->codecpar;
    return codec->codec_type == AVMEDIA_TYPE_VIDEO && listed(videoCodecs, codec->codec_id) &&
           !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && movie_limits::acceptableFrame(codec->width, codec->height);
}

bool eligibleSound(const AVStream* stream) {
    const AVCodecParameters* codec = stream->codecpar;
    return codec->codec_type == AVMEDIA_TYPE_AUDIO && listed(soundCodecs, codec->codec_id);
}

}  // namespace

// The file as libavformat reads it: a regular file only, so that a device or a pipe cannot make opening or
// reading wait forever (the opening does not wait; reading a regular file never does).
struct MovieContainer::FileAccess {
    int descriptor = -1;
    int64_t size = 0;
    AVIOContext* io = nullptr;

    // The AVIOContext's current buffer is freed apart from the context itself, and the descriptor
    // is closed last.
    ~FileAccess() {
        if (io) {
            ffmpeg()->av_freep(&io->buffer);
            ffmpeg()->avio_context_free(&io);
        }
        if (descriptor >= 0) ::close(descriptor);
    }

    // Retries on EINTR and reports a zero-byte read as AVERROR_EOF.
    static int read(void* opaque, uint8_t* buffer, int size) {
        auto* file = static_cast<FileAccess*>(opaque);
        ssize_t got;
        do got = ::read(file->descriptor, buffer, static_cast<size_t>(size));
        while (got < 0 && errno == EINTR);
        if (got < 0) return AVERROR(errno);
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }

    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* file = static_cast<FileAccess*>(opaque);
        // AVSEEK_SIZE asks for the size, which is answered from fstat; the AVSEEK_FORCE bit is
        // stripped before whence reaches lseek64.
        if (whence & AVSEEK_SIZE) return file->size;
        off64_t at = lseek64(file->descriptor, offset, whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : at;
    }

    static std::unique_ptr<FileAccess> open(const std::string& path) {
        auto file = std::make_unique<FileAccess>();
        // O_NONBLOCK keeps the open of a FIFO from waiting; anything that is not a regular file is
        // then refused.
        file->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat64 status;
        if (file->descriptor < 0 || fstat64(file->descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
        file->size = status.st_size;
        auto* buffer = static_cast<unsigned char*>(ffmpeg()->av_malloc(ioBufferBytes));
        if (!buffer) return nullptr;
        // A read-only context (write flag 0, no write callback) with this FileAccess as the opaque
        // pointer handed to read and seek.
        file->io = ffmpeg()->avio_alloc_context(buffer, ioBufferBytes, 0, file.get(), read, nullptr, seek);
        if (!file->io) ffmpeg()->av_free(buffer);
        return file->io ? std::move(file) : nullptr;
    }
};

std::unique_ptr<MovieContainer> MovieContainer::open(const std::string& path) {
    if (!ffmpeg()) return nullptr;
    // These statics run once per process: logging is silenced and the decoder list is built on the
    // first open.
    static const bool quiet = (ffmpeg()->av_log_set_level(AV_LOG_QUIET), true);  // the runtime writes nothing itself
    (void)quiet;
    static const std::string decoderNames = knownDecoderNames();

    std::unique_ptr<MovieContainer> container(new MovieContainer);
    container->file_ = FileAccess::open(path);
    if (!container->file_) return nullptr;
    AVFormatContext* format = ffmpeg()->avformat_alloc_context();
    if (!format) return nullptr;
    format->pb = container->file_->io;
    // AVFMT_FLAG_CUSTOM_IO keeps avformat_close_input from freeing pb, which FileAccess owns.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = refuseOpening;
    // The whitelists are copied with av_strdup so that the context holds its own strings.
    format->format_whitelist = ffmpeg()->av_strdup(knownContainers);
    format->codec_whitelist = ffmpeg()->av_strdup(decoderNames.c_str());
    format->max_streams = largestStreamCount;
    if (ffmpeg()->avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return nullptr;  // frees the context
    container->format_ = format;

    // The decoders opened to learn about the tracks keep to the same bounds as the movie's own.
    std::vector<AVDictionary*> options(format->nb_streams, nullptr);
    // One option set per stream asks for a single decoding thread and the pixel cap of
    // movie_limits; the dictionaries are freed whether probing succeeds or not.
    for (AVDictionary*& stream : options) {
        ffmpeg()->av_dict_set(&stream, "threads", "1", 0);
        ffmpeg()->av_dict_set_int(&stream, "max_pixels", movie_limits::largestFramePixels, 0);
    }
    int found = ffmpeg()->avformat_find_stream_info(format, options.data());
    for (AVDictionary*& stream : options) ffmpeg()->av_dict_free(&stream);
    if (found < 0) return nullptr;

    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        // The first eligible stream of each kind wins, and a stream taken as video is not looked
        // at as sound.
        if (container->streamIndex_[Video] < 0 && eligibleVideo(stream)) container->streamIndex_[Video] = int(i);
        else if (container->streamIndex_[Sound] < 0 && eligibleSound(stream)) container->streamIndex_[Sound] = int(i);
    }
    if (container->streamIndex_[Video] < 0) return nullptr;
    // AVDISCARD_ALL makes the demuxer skip the packets of unused streams.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != container->streamIndex_[Video] && int(i) != container->streamIndex_[Sound])
            format->streams[i]->discard = AVDISCARD_ALL;
    return container;
}

MovieContainer::~MovieContainer() {
    // Queued packets are freed and the format context is closed in the body, before the members
    // are destroyed, so file_ and its AVIOContext outlive the context that reads through them.
    clear(queues_[Video]);
    clear(queues_[Sound]);
    if (format_) ffmpeg()->avformat_close_input(&format_);
}

AVStream* MovieContainer::stream(Track track) const {
    return streamIndex_[track] < 0 ? nullptr : format_->streams[streamIndex_[track]];
}

// The minimum start over the kept tracks, each rescaled to microseconds; a start of 500 in time
// base 1/1000 gives 500000. With no track start known, the format's start_time is used, and zero
// when that is unknown too.
int64_t MovieContainer::startTime() const {
    int64_t start = INT64_MAX;
    for (int index : streamIndex_) {
        const AVStream* stream = index < 0 ? nullptr : format_->streams[index];
        if (stream && stream->start_time != AV_NOPTS_VALUE)
            start = std::min(start, ffmpeg()->av_rescale_q(stream->start_time, stream->time_base, AV_TIME_BASE_Q));
    }
    if (start != INT64_MAX) return start;
    return format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time;
}

void MovieContainer::dropSound() {
    if (streamIndex_[Sound] < 0) return;
    format_->streams[streamIndex_[Sound]]->discard = AVDISCARD_ALL;
    streamIndex_[Sound] = -1;
    clear(queues_[Sound]);
}

void MovieContainer::clear(Queue& queue) {
    for (AVPacket* packet : queue.packets) ffmpeg()->av_packet_free(&packet);
    queue.packets.clear();
    queue.bytes = 0;
}

int MovieContainer::readPacket() {
    AVPacket* packet = ffmpeg()->av_packet_alloc();
    // A failed allocation counts as the end of the file, so no caller loops on it.
    if (!packet) {
        fileEnded_ = true;
        return 0;
    }
    int result = ffmpeg()->av_read_frame(format_, packet);
    if (result < 0) {
        ffmpeg()->av_packet_free(&packet);
        // Other errors count toward failedReadsAtEnd, so later reads retry a damaged stretch until
        // 32 fail in a row.
        if (result == AVERROR_EOF || ffmpeg()->avio_feof(format_->pb) || ++failedReads_ >= failedReadsAtEnd)
            fileEnded_ = true;
        return 0;
    }
    failedReads_ = 0;
    // Packets of neither kept track, and sound beyond soundQueueBytes, are freed, but their size
    // is still returned so the caller's byte bound keeps advancing.
    int track = packet->stream_index == streamIndex_[Video] ? Video : packet->stream_index == streamIndex_[Sound] ? Sound : -1;
    int size = packet->size;
    if (track < 0 || (track == Sound && queues_[Sound].bytes + size_t(size) > soundQueueBytes)) {
        ffmpeg()->av_packet_free(&packet);
        return size;
    }
    queues_[track].packets.push_back(packet);
    queues_[track].bytes += size_t(size);
    return size;
}

AVPacket* MovieContainer::next(Track track) {
    Queue& queue = queues_[track];
    const Queue& other = queues_[track == Video ? Sound : Video];
    int64_t bytes = 0;
    // Reads until this track's queue has a packet; bytes counts what readPacket reports, dropped
    // packets included.
    for (int reads = 0; queue.packets.empty(); ++reads) {
        if (fileEnded_ || reads == readsPerCall || bytes > bytesPerCall || streamIndex_[track] < 0) return nullptr;
        // Sound stops pulling packets while the video queue is backed up, since each read could
        // add more video behind it.
        if (track == Sound && (other.bytes > videoQueueBytes || other.packets.size() > videoQueuePackets)) return nullptr;
        bytes += readPacket();
    }
    AVPacket* packet = queue.packets.front();
    queue.packets.pop_front();
    queue.bytes -= static_cast<size_t>(packet->size);
    return packet;
}

bool MovieContainer::ended(Track track) const {
    // A track ends only when the file has ended (or the track is absent) and its queue is drained.
    return (fileEnded_ || streamIndex_[track] < 0) && queues_[track].packets.empty();
}
