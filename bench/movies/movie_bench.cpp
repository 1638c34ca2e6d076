// The cost of playing a movie: a 640 x 480 movie at 30 frames a second with a stereo sound track, played
// in real time into a 640 x 480 buffer by DrawMovie called 60 times a second, as a game's loop would, and
// the CPU time of the program's thread as a fraction of the movie's length (the share of one core that
// playing it takes). Side by side, the reference: the same file decoded with FFmpeg's libraries directly,
// every picture converted to 32-bit pixels and the sound to float stereo, as fast as it goes, its CPU time
// over the same length. Medians of several runs; the last picture DrawMovie showed must be one of the
// reference's pictures (the last, or one before it when the loop came too late for the last). Run with
// SDL_AUDIODRIVER=dummy (or a real device): the sound plays through the engine's output.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "audio/engine/sound_engine.h"
#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "support/movie_writer.h"

namespace {

constexpr int width = 640, height = 480, framesPerSecond = 30, seconds = 3, runs = 3;

double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// FNV-1a over the RGB bytes of a 32-bit picture.
uint32_t checksum(const uint8_t* pixels, int pitch) {
    uint32_t hash = 2166136261u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int byte = 0; byte < 3; ++byte) hash = (hash ^ pixels[y * pitch + x * 4 + byte]) * 16777619u;
    return hash;
}

struct Run {
    double fraction;
    std::vector<uint32_t> pictures;  // checksums: every picture decoded, or the last one drawn
};

// DrawMovie 60 times a second until the movie ends.
Run playWithDrawMovie(const std::string& file) {
    int movie = OpenMovie(newString(file));
    if (!movie) return {0, {}};
    uint32_t lastPicture = 0;
    double cpu = 0;
    auto start = std::chrono::steady_clock::now();
    for (int tick = 1;; ++tick) {
        double before = threadSeconds();
        bool playing = DrawMovie(movie, 0, 0, -1, -1);
        cpu += threadSeconds() - before;
        if (!playing) break;
        lastPicture = checksum(gfx.currentBuffer->pixels(), gfx.currentBuffer->pitch());
        std::this_thread::sleep_until(start + std::chrono::microseconds(tick * 1000000 / 60));
    }
    CloseMovie(movie);
    return {cpu / seconds, {lastPicture}};
}

// The same file through FFmpeg's libraries alone: every packet decoded, every picture converted as the
// movie code converts it, the sound converted to float stereo.
Run decodeDirectly(const std::string& file) {
    double before = threadSeconds(), checking = 0;
    std::vector<uint32_t> pictures;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return {0, {}};
    avformat_find_stream_info(format, nullptr);
    AVCodecContext* codecs[2] = {nullptr, nullptr};
    int streams[2] = {av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
                      av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)};
    for (int i = 0; i < 2; ++i) {
        AVCodecParameters* parameters = format->streams[streams[i]]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        codecs[i] = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codecs[i], parameters);
        codecs[i]->thread_count = 1;
        avcodec_open2(codecs[i], decoder, nullptr);
    }
    std::vector<uint8_t> picture(size_t(width) * height * 4);
    std::vector<float> sound;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    auto drain = [&](int i) {
        while (avcodec_receive_frame(codecs[i], frame) == 0) {
            if (i == 0) {
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), width,
                                              height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                const int* coefficients = sws_getCoefficients(frame->colorspace);
                sws_setColorspaceDetails(scaler, coefficients, frame->color_range == AVCOL_RANGE_JPEG, coefficients, 1,
                                         0, 1 << 16, 1 << 16);
                uint8_t* planes[4] = {picture.data()};
                int strides[4] = {width * 4};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                double checked = threadSeconds();
                pictures.push_back(checksum(picture.data(), width * 4));
                checking += threadSeconds() - checked;
            } else {
                if (!resampler) {
                    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                    swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, frame->sample_rate, &frame->ch_layout,
                                        AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
                    swr_init(resampler);
                }
                sound.resize(size_t(swr_get_out_samples(resampler, frame->nb_samples)) * 2);
                auto* out = reinterpret_cast<uint8_t*>(sound.data());
                swr_convert(resampler, &out, int(sound.size() / 2), const_cast<const uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        for (int i = 0; i < 2; ++i)
            if (packet->stream_index == streams[i] && avcodec_send_packet(codecs[i], packet) >= 0) drain(i);
        av_packet_unref(packet);
    }
    for (int i = 0; i < 2; ++i) {
        avcodec_send_packet(codecs[i], nullptr);
        drain(i);
        avcodec_free_context(&codecs[i]);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(scaler);
    swr_free(&resampler);
    avformat_close_input(&format);
    return {(threadSeconds() - before - checking) / seconds, pictures};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Moving shapes over a gradient, so that every picture differs from the last as a film's do.
uint32_t scene(int frame, int x, int y) {
    int cx = 100 + frame * 12 % 440, cy = 240 + (frame * 7 % 200) - 100;
    bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) < 60 * 60;
    uint32_t red = (x + frame * 4) & 255, green = (y * 2 + frame) & 255, blue = (x ^ y) & 255;
    return 0xFF000000 | (disc ? 0xFFD040u : (red << 16 | green << 8 | blue));
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / ("vorn_movie_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    struct Format {
        const char* name;
        const char* container;
        const char* video;
        const char* sound;
    } formats[] = {{"H.264 + AAC, MP4", "mp4", "libx264", "aac"}, {"VP8 + Vorbis, WebM", "webm", "libvpx", "libvorbis"}};

    sound::initialise(44100, 32, sound::outputToDevice);
    gfx.display = GraphicsDisplay::create(width, height, PixelFormat::xrgb8888(), false);
    setCurrentBuffer(gfx.display->frontCanvas());
    std::printf("playing a %dx%d movie of %d s at %d frames a second, drawn 60 times a second\n", width, height,
                seconds, framesPerSecond);
    for (const Format& format : formats) {
        MovieSpec spec;
        spec.container = format.container;
        spec.videoCodec = format.video;
        spec.soundCodec = format.sound;
        spec.width = width;
        spec.height = height;
        spec.framesPerSecond = framesPerSecond;
        spec.frames = framesPerSecond * seconds;
        spec.paint = scene;
        std::string file = folder + "/movie." + format.container, why;
        if (!writeMovie(file, spec, &why)) {
            std::printf("%-20s cannot be made: %s\n", format.name, why.c_str());
            continue;
        }
        std::vector<double> ours, reference;
        bool same = true;
        for (int run = 0; run < runs; ++run) {
            Run played = playWithDrawMovie(file), decoded = decodeDirectly(file);
            ours.push_back(played.fraction);
            reference.push_back(decoded.fraction);
            size_t count = decoded.pictures.size();
            same = same && played.pictures.size() == 1 && count >= 2 &&
                   (played.pictures[0] == decoded.pictures[count - 1] || played.pictures[0] == decoded.pictures[count - 2]);
        }
        std::printf("%-20s DrawMovie %5.1f%% of a core   FFmpeg decoding alone %5.1f%%   ratio %4.2f   pictures %s\n",
                    format.name, median(ours) * 100, median(reference) * 100, median(reference) / median(ours),
                    same ? "identical" : "DIFFER");
    }
    delete gfx.display;
    sound::shutdown();
    std::filesystem::remove_all(folder);
}
