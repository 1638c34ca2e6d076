// A movie file opened with libavformat: the container read through the runtime's own file access (no
// protocols, no other files named inside it), limited to the container formats and codecs that movies
// come in, with one video track and at most one sound track, and packets read ahead into a queue per
// track within fixed bounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVPacket;
struct AVStream;

class MovieContainer {
public:
    enum Track { Video, Sound };

    // Null when the file cannot be read, is no container of the known formats, or has no video track in a
    // known codec. path is a path of this system.
    static std::unique_ptr<MovieContainer> open(const std::string& path);
    ~MovieContainer();
    MovieContainer(const MovieContainer&) = delete;
    MovieContainer& operator=(const MovieContainer&) = delete;

    AVStream* stream(Track track) const;  // null for a sound track the file does not have or that is dropped
    // Where the movie's time starts, in microseconds of the container's time: where the earlier of its
    // tracks starts.
    int64_t startTime() const;

    // Sound packets are no longer kept (the movie plays without sound).
    void dropSound();
    // The next packet of the track, reading the file on as needed (the caller frees it). Null when the
    // track has ended (see ended), or when there is none yet within this call's share of the file (a
    // number of packets and of bytes) or within the bound of what the other track may hold meanwhile.
    AVPacket* next(Track track);
    bool ended(Track track) const;

private:
    struct FileAccess;
    struct Queue {
        std::deque<AVPacket*> packets;
        size_t bytes = 0;
    };

    MovieContainer() = default;
    // Reads one packet into its track's queue (or drops it); its size in bytes.
    int readPacket();
    void clear(Queue& queue);

    std::unique_ptr<FileAccess> file_;
    AVFormatContext* format_ = nullptr;
    int streamIndex_[2] = {-1, -1};
    Queue queues_[2];
    bool fileEnded_ = false;
    int failedReads_ = 0;
};
