#include "graphics/x11_frame.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

bool attachFailed = false;

int noteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The window's X connection and window; false on any other video driver.
bool x11Window(SDL_Window* window, Display*& display, Window& id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}

bool xrgbPixels(Display* display, const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    return ImageByteOrder(display) == LSBFirst && visual && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

// A new segment of shared memory mapped into the process, marked to go when its last user lets it go (this
// process's mapping, the server's attachment); null when none can be made.
std::shared_ptr<uint8_t> sharedSegment(size_t bytes, int& id) {
    id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    return std::shared_ptr<uint8_t>(static_cast<uint8_t*>(address), [](uint8_t* pixels) { shmdt(pixels); });
}

}  // namespace

struct X11Frame::Connection {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    XImage* image = nullptr;
    GC gc = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;

    ~Connection() {
        // Once SDL has closed the connection, the server has let the segment go with it.
        bool open = display && SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (attached && open) XShmDetach(display, &segment);
        if (gc && open) XFreeGC(display, gc);
        if (open) XSync(display, False);
        if (image) {
            image->data = nullptr;  // the segment is not the image's to free
            XDestroyImage(image);
        }
    }
};

std::unique_ptr<X11Frame> X11Frame::open(SDL_Window* window, int width, int height, int pitch) {
    auto connection = std::make_unique<Connection>();
    connection->window = window;
    Window id;
    if (!x11Window(window, connection->display, id)) return nullptr;
    Display* display = connection->display;
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, id, &attributes) ||
        !xrgbPixels(display, attributes))
        return nullptr;
    connection->image = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr,
                                        &connection->segment, width, height);
    if (!connection->image || connection->image->bits_per_pixel != 32 || pitch < width * 4) return nullptr;
    connection->image->bytes_per_line = pitch;
    std::shared_ptr<uint8_t> pixels = sharedSegment(size_t(pitch) * height, connection->segment.shmid);
    if (!pixels) return nullptr;
    connection->segment.shmaddr = connection->image->data = reinterpret_cast<char*>(pixels.get());
    connection->segment.readOnly = True;
    // A server on another machine cannot attach the segment: it answers with an error, caught here.
    XSync(display, False);
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(noteAttachFailure);
    connection->attached = XShmAttach(display, &connection->segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    connection->attached = connection->attached && !attachFailed;
    shmctl(connection->segment.shmid, IPC_RMID, nullptr);
    if (!connection->attached) return nullptr;
    connection->gc = XCreateGC(display, id, 0, nullptr);
    if (!connection->gc) return nullptr;
    return std::unique_ptr<X11Frame>(new X11Frame(std::move(connection), std::move(pixels)));
}

X11Frame::X11Frame(std::unique_ptr<Connection> connection, std::shared_ptr<uint8_t> pixels)
    : connection_(std::move(connection)), pixels_(std::move(pixels)) {}

X11Frame::~X11Frame() = default;

bool X11Frame::show() {
    Display* display;
    Window id;  // asked each time: SDL may have made the window anew
    if (!x11Window(connection_->window, display, id) || display != connection_->display) return false;
    XImage* image = connection_->image;
    XShmPutImage(display, id, connection_->gc, image, 0, 0, 0, 0, image->width, image->height, False);
    XSync(display, False);
    return true;
}
