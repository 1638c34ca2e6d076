// Preloaded into a program for the game benchmark: notes the time of every frame the program hands to its
// window (SDL_RenderPresent), in microseconds of the monotonic clock, one a line, into the file named by
// PRESENT_TIMES_FILE.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::FILE* times = [] {
        const char* name = std::getenv("PRESENT_TIMES_FILE");
        return name ? std::fopen(name, "w") : nullptr;
    }();
    if (real) real(renderer);
    if (times) {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(times, "%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(times);
    }
}
