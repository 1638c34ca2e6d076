// FFmpeg's functions that movies use, from its libraries opened when the first movie is opened.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "core/optional_library.h"

#define VORN_MOVIE_FUNCTIONS(F)                                                                              \
    F(av_channel_layout_copy) F(av_channel_layout_default) F(av_channel_layout_uninit) F(av_codec_is_decoder) \
    F(av_codec_iterate) F(av_dict_free) F(av_dict_set) F(av_dict_set_int) F(av_frame_alloc) F(av_frame_free) \
    F(av_frame_unref) F(av_free) F(av_freep) F(av_log_set_level) F(av_malloc) F(av_packet_alloc)               \
    F(av_packet_free) F(av_read_frame) F(av_rescale) F(av_rescale_q) F(av_rescale_q_rnd) F(av_strdup)          \
    F(avcodec_alloc_context3) F(avcodec_find_decoder) F(avcodec_free_context) F(avcodec_open2)                 \
    F(avcodec_parameters_to_context) F(avcodec_receive_frame) F(avcodec_send_packet) F(avformat_alloc_context)  \
    F(avformat_close_input) F(avformat_find_stream_info) F(avformat_open_input) F(avio_alloc_context)          \
    F(avio_context_free) F(avio_feof) F(swr_alloc_set_opts2) F(swr_convert) F(swr_free)                        \
    F(swr_get_out_samples) F(swr_init) F(sws_freeContext) F(sws_getCachedContext) F(sws_getCoefficients)       \
    F(sws_scale) F(sws_setColorspaceDetails)

struct MovieFunctions {
    VORN_MOVIE_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// The functions, from the libraries opened the first time they are asked for; null when those or one of
// the functions cannot be found.
const MovieFunctions* ffmpeg();
