#include "graphics/movie_video.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/movie_libraries.h"
#include "graphics/movie_limits.h"

namespace {

constexpr int64_t longestFrame = 10000;  // milliseconds; a later time stamp is taken as a damaged one
// Pixels decoded in one advance, however far behind the clock: a draw never takes long, and a movie that
// has fallen behind catches up over several draws.
constexpr int64_t pixelsPerCall = int64_t(64) << 20;
constexpr int firstFrameAttempts = 8;    // calls' shares of the file searched for the first frame

int64_t frameDuration(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_MAJOR >= 58
    return frame->duration;
#else
    return frame->pkt_duration;
#endif
}

int64_t toMilliseconds(int64_t timestamp, AVRational timeBase) {
    return ffmpeg()->av_rescale_q_rnd(timestamp, timeBase, AVRational{1, 1000},
                                      static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
}

// The layout in memory of the canvas formats that libswscale writes directly, or none.
AVPixelFormat directFormat(const PixelFormat& format) {
    bool standardRgb = format.redMask == 0xFF0000 && format.greenMask == 0xFF00 && format.blueMask == 0xFF;
    if (standardRgb && format.depth == 32) return AV_PIX_FMT_BGRA;
    if (standardRgb && format.depth == 24 && !format.alphaMask) return AV_PIX_FMT_BGR24;
    if (format.depth == 16 && format.redMask == 0xF800 && format.greenMask == 0x07E0 && format.blueMask == 0x001F &&
        !format.alphaMask)
        return AV_PIX_FMT_RGB565LE;
    return AV_PIX_FMT_NONE;
}

// Converted pixels have opaque alpha; a 32-bit format without alpha keeps zero in that byte, as every pixel
// stored in it does.
void clearUnusedByte(Canvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(canvas.pixelAddress(0, y));  // rows of 32-bit pixels are aligned
        for (int x = 0; x < canvas.width(); ++x) row[x] &= 0x00FFFFFF;
    }
}

}  // namespace

MovieVideo::MovieVideo(std::unique_ptr<MovieTrack> track)
    : track_(std::move(track)), current_(ffmpeg()->av_frame_alloc()), next_(ffmpeg()->av_frame_alloc()) {}

MovieVideo::~MovieVideo() {
    ffmpeg()->sws_freeContext(scaler_);
    ffmpeg()->av_frame_free(&current_);
    ffmpeg()->av_frame_free(&next_);
}

std::unique_ptr<MovieVideo> MovieVideo::open(MovieContainer& container) {
    std::unique_ptr<MovieTrack> track = MovieTrack::open(container, MovieContainer::Video);
    if (!track) return nullptr;
    std::unique_ptr<MovieVideo> video(new MovieVideo(std::move(track)));
    if (!video->current_ || !video->next_) return nullptr;
    const AVStream* stream = video->track_->stream();
    video->width_ = stream->codecpar->width;
    video->height_ = stream->codecpar->height;
    video->startTimestamp_ = ffmpeg()->av_rescale_q(container.startTime(), AV_TIME_BASE_Q, stream->time_base);
    AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                       : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        video->defaultDuration_ =
            static_cast<int>(std::clamp<int64_t>(ffmpeg()->av_rescale(1000, rate.den, rate.num), 1, longestFrame));
    // The first frame may lie beyond one call's share of the file (behind a long run of sound, or of
    // pictures that cannot be decoded without what came before them).
    for (int attempts = 1; !video->decodeNext(); ++attempts)
        if (video->ended_ || attempts == firstFrameAttempts) return nullptr;
    video->nextTime_ = 0;
    video->advanceTo(0);
    return video;
}

bool MovieVideo::advanceTo(int64_t milliseconds) {
    bool changed = false;
    for (int64_t pixels = 0; pixels < pixelsPerCall && (haveNext_ || decodeNext()) && nextTime_ <= milliseconds;) {
        pixels += int64_t(next_->width) * next_->height;
        std::swap(current_, next_);
        currentTime_ = nextTime_;
        currentEnd_ = nextEnd_;
        haveNext_ = false;
        changed = true;
    }
    return changed;
}

bool MovieVideo::over(int64_t milliseconds) const { return ended_ && !haveNext_ && milliseconds >= currentEnd_; }

bool MovieVideo::decodeNext() {
    if (ended_) return false;
    MovieTrack::Result result = track_->decode(next_);
    // Frames beyond the bounds (a damaged stream changing its size) are passed over.
    while (result == MovieTrack::Decoded && !movie_limits::acceptableFrame(next_->width, next_->height))
        result = track_->decode(next_);
    if (result == MovieTrack::Ended) ended_ = true;
    if (result != MovieTrack::Decoded) return false;
    stamp(next_);
    haveNext_ = true;
    return true;
}

void MovieVideo::stamp(const AVFrame* frame) {
    // Times only move forward, and by at most longestFrame past the end of the frame before.
    AVRational timeBase = track_->stream()->time_base;
    int64_t timestamp = frame->best_effort_timestamp;
    int64_t time = currentEnd_;
    if (timestamp != AV_NOPTS_VALUE) {
        int64_t sinceStart;
        time = __builtin_sub_overflow(timestamp, startTimestamp_, &sinceStart) ? currentEnd_ : toMilliseconds(sinceStart, timeBase);
    }
    nextTime_ = std::clamp(time, currentTime_, currentEnd_ + longestFrame);
    int64_t duration = frameDuration(frame) > 0 ? toMilliseconds(frameDuration(frame), timeBase) : defaultDuration_;
    nextEnd_ = nextTime_ + std::clamp<int64_t>(duration, 1, longestFrame);
}

bool MovieVideo::convertInto(Canvas& canvas) {
    const PixelFormat& format = canvas.format();
    AVPixelFormat direct = directFormat(format);
    AVPixelFormat target = direct == AV_PIX_FMT_NONE ? AV_PIX_FMT_BGRA : direct;
    scaler_ = ffmpeg()->sws_getCachedContext(scaler_, current_->width, current_->height,
                                             static_cast<AVPixelFormat>(current_->format), canvas.width(),
                                             canvas.height(), target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    const int* coefficients = ffmpeg()->sws_getCoefficients(current_->colorspace);
    ffmpeg()->sws_setColorspaceDetails(scaler_, coefficients, current_->color_range == AVCOL_RANGE_JPEG, coefficients,
                                       1, 0, 1 << 16, 1 << 16);

    std::vector<uint8_t> scratch;
    uint8_t* planes[4] = {canvas.pixelAddress(0, 0), nullptr, nullptr, nullptr};
    int strides[4] = {canvas.pitch(), 0, 0, 0};
    if (direct == AV_PIX_FMT_NONE) {
        scratch.resize(size_t(canvas.width()) * canvas.height() * 4);
        planes[0] = scratch.data();
        strides[0] = canvas.width() * 4;
    }
    if (ffmpeg()->sws_scale(scaler_, current_->data, current_->linesize, 0, current_->height, planes, strides) <= 0)
        return false;

    if (direct == AV_PIX_FMT_NONE) {
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                uint32_t argb;
                std::memcpy(&argb, &scratch[(size_t(y) * canvas.width() + x) * 4], 4);
                format.store(canvas.pixelAddress(x, y), argb);
            }
    } else if (direct == AV_PIX_FMT_BGRA && !format.alphaMask) {
        clearUnusedByte(canvas);
    }
    canvas.markModified(canvas.bounds());
    return true;
}
