#include "graphics/movie_track.h"

#include "graphics/movie_libraries.h"
#include "graphics/movie_limits.h"

namespace {

constexpr int packetsPerFrame = 512;   // packets given to the decoder in one search for a frame
constexpr int failuresAtEnd = 64;      // damaged packets or frames in one search taken as the end of the track
constexpr int64_t largestSoundFrame = 1 << 20;  // samples per channel in one decoded frame

}  // namespace

std::unique_ptr<MovieTrack> MovieTrack::open(MovieContainer& container, MovieContainer::Track track) {
    AVStream* stream = container.stream(track);
    if (!stream) return nullptr;
    const AVCodec* decoder = ffmpeg()->avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* codec = decoder ? ffmpeg()->avcodec_alloc_context3(decoder) : nullptr;
    if (!codec) return nullptr;
    std::unique_ptr<MovieTrack> opened(new MovieTrack(container, track, codec));
    if (ffmpeg()->avcodec_parameters_to_context(codec, stream->codecpar) < 0) return nullptr;
    codec->thread_count = 1;  // decoding belongs to the program's thread
    codec->max_pixels = movie_limits::largestFramePixels;
    codec->max_samples = largestSoundFrame;
    codec->pkt_timebase = stream->time_base;
    if (ffmpeg()->avcodec_open2(codec, decoder, nullptr) < 0) return nullptr;
    return opened;
}

MovieTrack::~MovieTrack() { ffmpeg()->avcodec_free_context(&codec_); }

MovieTrack::Result MovieTrack::decode(AVFrame* frame) {
    int sent = 0, failures = 0;
    while (!ended_) {
        ffmpeg()->av_frame_unref(frame);
        int result = ffmpeg()->avcodec_receive_frame(codec_, frame);
        if (result == 0) return Decoded;
        if (result == AVERROR_EOF || failures == failuresAtEnd) break;
        if (result != AVERROR(EAGAIN)) {
            ++failures;  // a frame that could not be decoded: on to the next packet
            continue;
        }
        if (sent == packetsPerFrame) return NoneYet;
        if (AVPacket* packet = container_.next(track_)) {
            if (ffmpeg()->avcodec_send_packet(codec_, packet) < 0) ++failures;  // a damaged packet is passed over
            ffmpeg()->av_packet_free(&packet);
            ++sent;
        } else if (!container_.ended(track_)) {
            return NoneYet;
        } else if (!flushing_) {
            ffmpeg()->avcodec_send_packet(codec_, nullptr);
            flushing_ = true;
        } else {
            break;
        }
    }
    ended_ = true;
    return Ended;
}
