/* The launcher at the top of a bundle, named after its program. It starts the program inside the bundle's
 * runtime folder through the loader carried there, so that only the bundle's own libraries are used, and
 * sets the environment those libraries need to find their data in the bundle. It is linked statically and
 * needs nothing of the system: not even /proc, or a shell. */
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The launcher's own path with symbolic links followed: from /proc when it is mounted, else from argv[0]
 * as given or as found on PATH. */
static int ownPath(const char* argv0, char* path) {
    ssize_t length = readlink("/proc/self/exe", path, PATH_MAX - 1);
    if (length > 0) {
        path[length] = '\0';
        return 1;
    }
    if (strchr(argv0, '/')) return realpath(argv0, path) != NULL;
    const char* search = getenv("PATH");
    while (search && *search) {
        const char* end = strchr(search, ':');
        size_t folder = end ? (size_t)(end - search) : strlen(search);
        char candidate[PATH_MAX];
        if (snprintf(candidate, sizeof candidate, "%.*s/%s", (int)folder, search, argv0) < (int)sizeof candidate &&
            access(candidate, X_OK) == 0)
            return realpath(candidate, path) != NULL;
        search = end ? end + 1 : NULL;
    }
    return 0;
}

static int exists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

/* Sets name to the file runtime/file when it exists and the variable is not set already. */
static void setFromBundle(const char* name, const char* runtime, const char* file) {
    char path[PATH_MAX];
    if (getenv(name) || snprintf(path, sizeof path, "%s/%s", runtime, file) >= (int)sizeof path || !exists(path)) return;
    setenv(name, path, 1);
}

int main(int argc, char** argv) {
    char self[PATH_MAX], runtime[PATH_MAX], loader[PATH_MAX], program[PATH_MAX];
    if (argc < 1 || !ownPath(argv[0], self)) {
        fprintf(stderr, "%s: cannot find the bundle this launcher belongs to\n", argc > 0 ? argv[0] : "launcher");
        return 255;
    }
    int folder = (int)(strrchr(self, '/') - self);  /* the path is absolute */
    if (snprintf(runtime, sizeof runtime, "%.*s/runtime", folder, self) >= (int)sizeof runtime ||
        snprintf(loader, sizeof loader, "%s/ld-linux.so.2", runtime) >= (int)sizeof loader ||
        snprintf(program, sizeof program, "%s/program", runtime) >= (int)sizeof program)
        return 255;

    /* Fonts as the bundle was made with, the sound font for MIDI music, and drawing without OpenGL, whose
     * drivers belong to the machine and cannot be carried. */
    setFromBundle("FONTCONFIG_FILE", runtime, "fonts.conf");
    setFromBundle("VORN_SOUNDFONT", runtime, "default-GM.sf2");
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    /* Fontconfig keeps its cache in the user's cache folder; without a home (a service, a bare chroot) it
     * would complain that it has none, so the bundle offers one of its own. */
    const char* home = getenv("HOME");
    if (!getenv("XDG_CACHE_HOME") && (!home || !exists(home))) {
        char cache[PATH_MAX];
        if (snprintf(cache, sizeof cache, "%s/cache", runtime) < (int)sizeof cache) setenv("XDG_CACHE_HOME", cache, 1);
    }

    char** arguments = calloc((size_t)argc + 8, sizeof *arguments);
    if (!arguments) return 255;
    int n = 0;
    arguments[n++] = loader;
    arguments[n++] = "--inhibit-cache";
    arguments[n++] = "--library-path";
    arguments[n++] = runtime;
    arguments[n++] = "--argv0";
    arguments[n++] = self;
    arguments[n++] = program;
    for (int i = 1; i < argc; ++i) arguments[n++] = argv[i];
    execv(loader, arguments);
    fprintf(stderr, "%s: cannot start %s\n", self, program);
    return 255;
}
