/*
 * Decodes a movie's sound track and converts each decoded frame to interleaved stereo float at the
 * feed's rate. The result is pushed into a SoundFeed, which an engine stream plays. fillTo, called
 * with the movie's clock, keeps the feed's end about leadMilliseconds ahead by alternating between
 * queueing the pending converted chunk and decoding the next one. pending_ holds one chunk at two
 * floats per frame, and pendingTaken_ counts the frames already used from it. pendingStart_ places
 * the chunk's next frame on the feed's timeline, so queuePending can drop late frames or pad early
 * ones with silence.
 */
#include "graphics/movie_sound.h"

#include <algorithm>

#include "audio/engine/sound_engine.h"
#include "audio/engine/sound_feed.h"
#include "graphics/movie_libraries.h"

namespace {

constexpr int leadMilliseconds = 500;       // how far ahead of the clock the sound is queued
constexpr int feedMilliseconds = 1500;      // what the feed holds: the lead and the engine's read-ahead
constexpr int toleranceMilliseconds = 40;   // sound this far off its time is played as it comes
constexpr int chunksPerCall = 256;          // decoded frames queued in one call
constexpr int largestChunk = 1 << 20;       // converted frames of one decoded frame
constexpr int lowestRate = 8000, highestRate = 192000;
constexpr int mostChannels = 64;

}  // namespace

// frame_ may be null here; open refuses such an object.
MovieSound::MovieSound(std::unique_ptr<MovieTrack> track, std::shared_ptr<sound::SoundFeed> feed, sound::Stream* stream)
    : track_(std::move(track)), feed_(std::move(feed)), stream_(stream), frame_(ffmpeg()->av_frame_alloc()) {}

MovieSound::~MovieSound() {
    sound::closeStream(stream_);
    ffmpeg()->swr_free(&converter_);
    ffmpeg()->av_frame_free(&frame_);
}

std::unique_ptr<MovieSound> MovieSound::open(MovieContainer& container) {
    std::unique_ptr<MovieTrack> track = MovieTrack::open(container, MovieContainer::Sound);
    if (!track) return nullptr;
    int rate = track->codec()->sample_rate;
    if (rate < lowestRate || rate > highestRate) return nullptr;
    // The feed holds 1.5 seconds: at 44100 Hz that is 44 * 1500 = 66000 frames, with the rate's
    // remainder below 1000 dropped.
    auto feed = std::make_shared<sound::SoundFeed>(rate, rate / 1000 * feedMilliseconds);
    sound::Stream* stream = sound::openFeedStream(feed);
    if (!stream) return nullptr;
    std::unique_ptr<MovieSound> sound(new MovieSound(std::move(track), std::move(feed), stream));
    if (!sound->frame_) return nullptr;
    // The movie's start in the track's time base, which decodeChunk subtracts from each frame's
    // timestamp.
    sound->startTimestamp_ =
        ffmpeg()->av_rescale_q(container.startTime(), AV_TIME_BASE_Q, sound->track_->stream()->time_base);
    return sound;
}

void MovieSound::play() { sound::playStream(stream_); }

void MovieSound::finish() { feed_->finish(); }

void MovieSound::fillTo(int64_t milliseconds) {
    // The number of feed frames wanted by now: at 48000 Hz and 1000 ms, (1000 + 500) * 48000 /
    // 1000 = 72000.
    int64_t wanted = (milliseconds + leadMilliseconds) * feed_->rate() / 1000;
    for (int chunks = 0; chunks < chunksPerCall && static_cast<int64_t>(feed_->end()) < wanted; ++chunks) {
        // pending_ holds two floats per frame, so frames remain while pendingTaken_ is below half
        // its size.
        if (pendingTaken_ < pending_.size() / 2) {
            // A full feed ends this call, and the rest waits for the next draw.
            if (!queuePending()) return;
            continue;
        }
        if (!decodeChunk()) {
            // The feed is finished only when the track ends, not when no packet is available yet.
            if (ended_) feed_->finish();
            return;
        }
    }
}

bool MovieSound::decodeChunk() {
    while (!ended_) {
        MovieTrack::Result result = track_->decode(frame_);
        if (result == MovieTrack::NoneYet) return false;
        if (result == MovieTrack::Ended) {
            ended_ = true;
            return false;
        }
        int channels = frame_->ch_layout.nb_channels;
        // Frames with impossible channel counts or rates are skipped.
        if (channels < 1 || channels > mostChannels || frame_->sample_rate < lowestRate || frame_->sample_rate > highestRate)
            continue;  // a damaged frame
        // The converter is rebuilt only when the rate, sample format or channel count changes.
        if (!converter_ || frame_->sample_rate != converterRate_ || frame_->format != converterFormat_ ||
            channels != converterChannels_) {
            AVChannelLayout layout{};
            // An unspecified channel order gets the default layout for the channel count.
            if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) ffmpeg()->av_channel_layout_default(&layout, channels);
            else ffmpeg()->av_channel_layout_copy(&layout, &frame_->ch_layout);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            ffmpeg()->swr_free(&converter_);
            int made = ffmpeg()->swr_alloc_set_opts2(&converter_, &stereo, AV_SAMPLE_FMT_FLT, feed_->rate(), &layout,
                                                     static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate,
                                                     0, nullptr);
            ffmpeg()->av_channel_layout_uninit(&layout);
            if (made < 0 || ffmpeg()->swr_init(converter_) < 0) {
                ffmpeg()->swr_free(&converter_);
                continue;
            }
            converterRate_ = frame_->sample_rate;
            converterFormat_ = frame_->format;
            converterChannels_ = channels;
        }
        int most = ffmpeg()->swr_get_out_samples(converter_, frame_->nb_samples);
        // An upper bound on output frames; a bound that is zero, negative or over largestChunk
        // skips the frame.
        if (most <= 0 || most > largestChunk) continue;
        pending_.resize(static_cast<size_t>(most) * 2);
        auto* out = reinterpret_cast<uint8_t*>(pending_.data());
        int converted = ffmpeg()->swr_convert(converter_, &out, most,
                                              const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
        if (converted <= 0) continue;
        pending_.resize(static_cast<size_t>(converted) * 2);
        pendingTaken_ = 0;
        int64_t timestamp = frame_->best_effort_timestamp, sinceStart;
        // The feed frame where this chunk starts: with time base 1/1000 and 500 since the start,
        // that is 24000 at 48000 Hz. It is -1 when there is no timestamp or the subtraction
        // overflows, and such a chunk is queued as it comes.
        pendingStart_ =
            timestamp == AV_NOPTS_VALUE || __builtin_sub_overflow(timestamp, startTimestamp_, &sinceStart)
                ? -1
                : ffmpeg()->av_rescale_q(sinceStart, track_->stream()->time_base, AVRational{1, feed_->rate()});
        return true;
    }
    return false;
}

bool MovieSound::queuePending() {
    auto end = static_cast<int64_t>(feed_->end());
    int64_t tolerance = int64_t(feed_->rate()) * toleranceMilliseconds / 1000;
    auto left = static_cast<int64_t>(pending_.size() / 2 - pendingTaken_);
    // The chunk is late by more than the tolerance (1920 frames at 48000 Hz), so frames up to the
    // feed's end are dropped; a start of 10000 and an end of 15000 drops 5000 if that many remain.
    if (pendingStart_ >= 0 && pendingStart_ + tolerance < end) {
        int64_t late = std::min(end - pendingStart_, left);
        pendingTaken_ += static_cast<size_t>(late);
        pendingStart_ += late;
        left -= late;
    } else if (pendingStart_ > end + tolerance && !queueSilence(pendingStart_ - end)) {
        return false;
    }
    int pushed = feed_->push(pending_.data() + pendingTaken_ * 2, static_cast<int>(left));
    pendingTaken_ += static_cast<size_t>(pushed);
    if (pendingStart_ >= 0) pendingStart_ += pushed;
    // True only when the whole rest of the chunk went in.
    return pushed == left;
}

bool MovieSound::queueSilence(int64_t frames) {
    // 1024 frames of zeroed stereo, pushed as often as needed.
    static const float silence[2 * 1024] = {};
    while (frames > 0) {
        int wanted = static_cast<int>(std::min<int64_t>(frames, 1024));
        int pushed = feed_->push(silence, wanted);
        frames -= pushed;
        if (pushed < wanted) return false;
    }
    return true;
}
