/*
 * Opens a movie's container, video decoder, frame canvas and optional sound in that order; any
 * failure except the sound's gives null. Each draw reads the movie's clock and advances the video
 * to it, clearing frameShown_ when the frame changes. It then tops up the sound, converts the due
 * frame into the frame canvas at most once, and stretches that canvas into the target. The movie
 * stops when the video is over or a frame cannot be converted.
 */
#include "graphics/movie.h"

#include "core/clock.h"
#include "core/program_path.h"
#include "graphics/blitters.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/movie_container.h"
#include "graphics/movie_sound.h"
#include "graphics/movie_video.h"

namespace {

// The sums are taken in 64 bits so that x + width cannot overflow.
bool liesInside(const Canvas& canvas, int x, int y, int width, int height) {
    return width > 0 && height > 0 && x >= 0 && y >= 0 && int64_t(x) + width <= canvas.width() &&
           int64_t(y) + height <= canvas.height();
}

}  // namespace

Movie::Movie(GraphicsDisplay& display) : display_(display) {}

Movie* Movie::open(GraphicsDisplay& display, const std::string& programPath) {
    // Held by unique_ptr so that each early return frees whatever was opened so far.
    std::unique_ptr<Movie> movie(new Movie(display));
    movie->container_ = MovieContainer::open(resolveProgramPath(programPath));
    if (!movie->container_) return nullptr;
    movie->video_ = MovieVideo::open(*movie->container_);
    if (!movie->video_) return nullptr;
    movie->frameRect_ = IntRect::sized(0, 0, movie->video_->width(), movie->video_->height());
    movie->frameCanvas_ = display.createCanvas(movie->video_->width(), movie->video_->height());
    if (!movie->frameCanvas_) return nullptr;
    movie->sound_ = MovieSound::open(*movie->container_);
    // With sound, the first half second is queued before play starts; without a sound track, the
    // container stops keeping sound packets.
    if (movie->sound_) {
        movie->sound_->fillTo(0);
        movie->sound_->play();
    } else {
        movie->container_->dropSound();
    }
    movie->clockStart_ = runClock().now();
    return movie.release();
}

Movie::~Movie() {
    // Sound and video are released before the container they were opened from.
    sound_.reset();
    video_.reset();
    container_.reset();
    if (frameCanvas_) display_.freeCanvas(frameCanvas_);
}

int64_t Movie::elapsed() const {
    Clock& clock = runClock();
    clock.poll();  // a look at the time that does not wait: a loop of draws moves a virtual clock on
    // Microseconds to milliseconds.
    return static_cast<int64_t>((clock.now() - clockStart_) / 1000);
}

bool Movie::showCurrentFrame() {
    if (!frameShown_) frameShown_ = video_->convertInto(*frameCanvas_);
    return frameShown_;
}

void Movie::stop() {
    playing_ = false;
    if (sound_) sound_->finish();
}

bool Movie::draw(Canvas& target, int x, int y, int width, int height) {
    if (!playing_) return false;
    int64_t now = elapsed();
    // A new frame makes the frame canvas stale.
    if (video_->advanceTo(now)) frameShown_ = false;
    if (sound_) sound_->fillTo(now);
    if (video_->over(now) || !showCurrentFrame()) {
        stop();
        return false;
    }
    if (width < 0) width = frameRect_.width();
    if (height < 0) height = frameRect_.height();
    // A rectangle outside the target, or a pixel size that differs, draws nothing, but the movie
    // still reports playing.
    if (liesInside(target, x, y, width, height) && target.format().bytesPerPixel == frameCanvas_->format().bytesPerPixel) {
        stretchPixels({target.pixelAddress(x, y), target.pitch()}, width, height,
                      {frameCanvas_->pixels(), frameCanvas_->pitch()}, frameRect_.width(), frameRect_.height(),
                      target.format().bytesPerPixel);
        target.markModified(IntRect::sized(x, y, width, height));
    }
    return true;
}
