/*
 * Writes small test movies through FFmpeg. writeMovie allocates the output context, and openVideo
 * and openSound add a stream with an opened encoder for each codec name given. It then writes the
 * header, encodes every painted frame and drains the video encoder, then encodes the whole tone
 * and drains the sound encoder before the trailer. Writer owns every FFmpeg object and frees them
 * when it goes out of scope, so each early stop leaves nothing open. A failing step records its
 * reason in Writer::why, which writeMovie hands to the caller.
 */
#include "support/movie_writer.h"

#include <cmath>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

uint32_t solidColour(int frame) {
    static const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    // The four colours repeat, so frame 5 gets index 1.
    return colours[frame % 4];
}

namespace {

// Its destructor frees both codec contexts, closes the output file only if avio_open set pb, and
// then frees the format context.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    std::string why;

    ~Writer() {
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Returns false so that callers can write "return w.fail(...)" or "made = w.fail(...)".
    bool fail(const std::string& reason) {
        why = reason;
        return false;
    }

    // Returns null, with no stream added, when FFmpeg has no encoder of that name. Containers that
    // want codec headers out of band get the global-header flag before the encoder is opened.
    AVCodecContext* addStream(const std::string& encoderName, AVStream*& stream) {
        const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName.c_str());
        if (!encoder) return nullptr;
        stream = avformat_new_stream(format, nullptr);
        AVCodecContext* codec = avcodec_alloc_context3(encoder);
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        codec->thread_count = 1;
        return codec;
    }

    // Sends frame (null to drain) and writes every packet that comes out.
    bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        if (avcodec_send_frame(codec, frame) < 0) return fail("encoding failed");
        AVPacket* packet = av_packet_alloc();
        // The loop ends on any nonzero return, whether the encoder wants more input, has drained
        // or fails; only send and write errors count as failure.
        while (avcodec_receive_packet(codec, packet) == 0) {
            // Every picture lasts one frame; without a duration, containers with edit lists cut the last one.
            if (packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
            // Timestamps come out in the codec's time base (1/fps or 1/sample rate) and are moved
            // to the stream's, which the muxer may change when the header is written.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) {
                av_packet_free(&packet);
                return fail("writing failed");
            }
        }
        av_packet_free(&packet);
        return true;
    }
};

bool openVideo(Writer& w, const MovieSpec& spec) {
    w.video = w.addStream(spec.videoCodec, w.videoStream);
    if (!w.video) return w.fail("no encoder " + spec.videoCodec);
    AVCodecContext* c = w.video;
    c->width = spec.width;
    c->height = spec.height;
    // With a time base of 1/fps, a frame's pts is its index (see writePicture).
    c->time_base = AVRational{1, spec.framesPerSecond};
    c->framerate = AVRational{spec.framesPerSecond, 1};
    c->gop_size = 12;
    // Uses the first pixel format the encoder lists, or YUV420P when it lists none; MJPEG is
    // switched to full-range YUVJ420P.
    c->pix_fmt = c->codec->pix_fmts ? c->codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    if (c->codec_id == AV_CODEC_ID_MJPEG) c->pix_fmt = AV_PIX_FMT_YUVJ420P;
    c->bit_rate = 2000000;
    if (spec.videoCodec == "libx264") av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    if (spec.videoCodec.rfind("libvpx", 0) == 0) {
        av_opt_set(c->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(c->priv_data, "cpu-used", 8, 0);
    }
    if (avcodec_open2(c, c->codec, nullptr) < 0) return w.fail("cannot open " + spec.videoCodec);
    // The parameters are copied after the encoder is opened, so that they carry what opening fills
    // in.
    avcodec_parameters_from_context(w.videoStream->codecpar, c);
    w.videoStream->time_base = c->time_base;
    return true;
}

bool openSound(Writer& w, const MovieSpec& spec) {
    w.sound = w.addStream(spec.soundCodec, w.soundStream);
    if (!w.sound) return w.fail("no encoder " + spec.soundCodec);
    AVCodecContext* c = w.sound;
    c->sample_fmt = c->codec->sample_fmts ? c->codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    // libopus gets 48000 Hz and every other encoder 44100.
    c->sample_rate = spec.soundCodec == "libopus" ? 48000 : 44100;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&c->ch_layout, &stereo);
    c->bit_rate = 128000;
    // A time base of 1/sample rate makes pts a count of samples.
    c->time_base = AVRational{1, c->sample_rate};
    if (avcodec_open2(c, c->codec, nullptr) < 0) return w.fail("cannot open " + spec.soundCodec);
    avcodec_parameters_from_context(w.soundStream->codecpar, c);
    w.soundStream->time_base = c->time_base;
    return true;
}

// One frame painted in ARGB, converted to the encoder's pixel format.
bool writePicture(Writer& w, const MovieSpec& spec, int index, SwsContext*& scaler) {
    // Row-major: at width 64, pixel (3, 2) is element 2*64+3 = 131.
    std::vector<uint32_t> argb(size_t(spec.width) * spec.height);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            argb[size_t(y) * spec.width + x] = spec.paint ? spec.paint(index, x, y) : solidColour(index);
    AVFrame* frame = av_frame_alloc();
    frame->format = w.video->pix_fmt;
    frame->width = spec.width;
    frame->height = spec.height;
    av_frame_get_buffer(frame, 0);
    // The ARGB words are read as BGRA bytes, which is how 0xAARRGGBB lies in memory on a
    // little-endian machine. The cached context is reused while the sizes and formats stay the
    // same.
    scaler = sws_getCachedContext(scaler, spec.width, spec.height, AV_PIX_FMT_BGRA, spec.width, spec.height,
                                  w.video->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(argb.data())};
    // Each row is width packed 4-byte pixels.
    int strides[1] = {spec.width * 4};
    sws_scale(scaler, planes, strides, 0, spec.height, frame->data, frame->linesize);
    frame->pts = index;
    bool written = w.encode(w.video, w.videoStream, frame);
    av_frame_free(&frame);
    return written;
}

bool writeTone(Writer& w, const MovieSpec& spec) {
    AVCodecContext* c = w.sound;
    // By default the tone lasts as long as the video: 3 frames at 10 fps is 0.3 s, or 13230
    // samples at 44100 Hz.
    double seconds = spec.soundSeconds > 0 ? spec.soundSeconds : double(spec.frames) / spec.framesPerSecond;
    auto total = static_cast<int64_t>(seconds * c->sample_rate);
    // Encoders with a fixed frame size get exactly that many samples per frame; the others get
    // 1024. The last chunk is written whole, so 13230 samples in chunks of 1024 become 13 frames,
    // or 13312 samples.
    int chunk = c->frame_size > 0 ? c->frame_size : 1024;
    auto delay = static_cast<int64_t>(spec.soundDelay * c->sample_rate);
    for (int64_t at = 0; at < total; at += chunk) {
        AVFrame* frame = av_frame_alloc();
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        frame->nb_samples = chunk;
        av_frame_get_buffer(frame, 0);
        bool planar = av_sample_fmt_is_planar(c->sample_fmt);
        for (int i = 0; i < chunk; ++i) {
            // The level is asked at movie time, delay included, while the sine phase counts from
            // the first tone sample, so the tone starts at phase 0.
            double seconds = double(delay + at + i) / c->sample_rate;
            double level = spec.toneLevel ? spec.toneLevel(seconds) : 0.5;
            double value = level * std::sin(2 * M_PI * spec.toneHertz * double(at + i) / c->sample_rate);
            for (int channel = 0; channel < 2; ++channel) {
                // Interleaved formats alternate left and right in plane 0, while planar formats
                // keep one plane per channel.
                int slot = planar ? i : i * 2 + channel;
                uint8_t* plane = frame->extended_data[planar ? channel : 0];
                switch (c->sample_fmt) {
                    case AV_SAMPLE_FMT_FLT:
                    case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(plane)[slot] = float(value); break;
                    case AV_SAMPLE_FMT_S32:
                    case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*>(plane)[slot] = int32_t(value * 2147483647.0); break;
                    // Every other sample format is written as 16-bit integers.
                    default: reinterpret_cast<int16_t*>(plane)[slot] = int16_t(value * 32767); break;
                }
            }
        }
        // pts counts samples from the start of the movie, so the delay shifts the tone later.
        frame->pts = delay + at;
        bool written = w.encode(c, w.soundStream, frame);
        av_frame_free(&frame);
        if (!written) return false;
    }
    return true;
}

}  // namespace

bool writeMovie(const std::string& path, const MovieSpec& spec, std::string* why) {
    av_log_set_level(AV_LOG_QUIET);
    Writer w;
    // && stops at the first failure, and an empty codec name skips that stream.
    bool made = avformat_alloc_output_context2(&w.format, nullptr, spec.container.c_str(), path.c_str()) >= 0 &&
                (spec.videoCodec.empty() || openVideo(w, spec)) && (spec.soundCodec.empty() || openSound(w, spec));
    if (made && avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) made = w.fail("cannot write " + path);
    if (made && avformat_write_header(w.format, nullptr) < 0) made = w.fail("cannot write the header");
    SwsContext* scaler = nullptr;
    // Stops at the first frame that fails to encode or write.
    for (int i = 0; made && w.video && i < spec.frames; ++i) made = writePicture(w, spec, i, scaler);
    sws_freeContext(scaler);
    // Sending a null frame drains the encoder, writing the frames it still holds.
    if (made && w.video) made = w.encode(w.video, w.videoStream, nullptr);
    if (made && w.sound) made = writeTone(w, spec) && w.encode(w.sound, w.soundStream, nullptr);
    if (made && av_write_trailer(w.format) < 0) made = w.fail("cannot finish");
    // Falls back to a generic reason when none was recorded, for example "cannot make a mp4 file"
    // when the container cannot be allocated.
    if (!made && why) *why = w.why.empty() ? "cannot make a " + spec.container + " file" : w.why;
    return made;
}
