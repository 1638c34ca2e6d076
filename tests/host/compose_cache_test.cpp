// The X library's compose cache: a user gets a folder that the library accepts (owned by the user, closed
// to others) and in which it keeps the compiled Compose table; none is made where the user names a folder,
// where no X display is named, or for root, for whom the library keeps no per-user cache.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "host/compose_cache.h"
#include "input/xvfb_display.h"
#include "support/run_process.h"

namespace {

bool isPrivateFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777) == 0700 &&
           info.st_uid == geteuid();
}

int filesIn(const std::string& path) {
    DIR* folder = opendir(path.c_str());
    if (!folder) return -1;
    int count = 0;
    while (dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.') ++count;
    closedir(folder);
    return count;
}

// The checks of a user's run, in a process of its own; 0 when all hold, else the number of the first
// that failed.
int userChecks(const std::string& home) {
    setenv("HOME", home.c_str(), 1);
    unsetenv("XCOMPOSECACHE");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: HOME's .cache instead
    std::string folder = home + "/.cache/vorn/xcompose";
    if (composeCacheFolder() != folder) return 1;
    if (!isPrivateFolder(folder) || !isPrivateFolder(home + "/.cache/vorn")) return 2;
    setenv("XDG_CACHE_HOME", (home + "/xdg").c_str(), 1);
    if (composeCacheFolder() != home + "/xdg/vorn/xcompose") return 3;
    unsetenv("XDG_CACHE_HOME");
    // The library compiles the table into the folder when it first opens the input method.
    useComposeCache();
    if (std::getenv("XCOMPOSECACHE") != folder) return 4;
    std::setlocale(LC_ALL, "C.UTF-8");
    XSetLocaleModifiers("");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 5;
    XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
    if (method) XCloseIM(method);
    XCloseDisplay(display);
    return filesIn(folder) == 1 ? 0 : 6;
}

// Runs userChecks as an unprivileged user (nobody, when the test runs as root) in a child process.
int checkAsUser(const std::string& home) {
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (nobody && chown(home.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return 100;
    pid_t child = fork();
    if (child == 0) {
        if (nobody && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            _exit(101);
        _exit(userChecks(home));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 102;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(ComposeCache, AUserGetsAPrivateFolderWhereTheLibraryKeepsTheTable) {
    XvfbDisplay xvfb;
    std::string reason;
    ASSERT_TRUE(xvfb.start(reason)) << reason;
    std::string scratch = makeTempDir();
    ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);  // for the unprivileged user to reach its home
    std::string home = scratch + "/home";
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    EXPECT_EQ(checkAsUser(home), 0);
}

TEST(ComposeCache, NoFolderWhereTheUserNamesOneOrThereIsNoDisplayOrForRoot) {
    std::string scratch = makeTempDir();
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", scratch.c_str(), 1);
    setenv("DISPLAY", ":0", 1);
    setenv("XCOMPOSECACHE", "/somewhere/else", 1);
    EXPECT_EQ(composeCacheFolder(), "");
    unsetenv("XCOMPOSECACHE");
    unsetenv("DISPLAY");
    EXPECT_EQ(composeCacheFolder(), "");
    if (geteuid() == 0) {
        setenv("DISPLAY", ":0", 1);
        EXPECT_EQ(composeCacheFolder(), "") << "the library keeps no per-user cache for root";
        unsetenv("DISPLAY");
    }
    EXPECT_EQ(filesIn(scratch), 0) << "nothing made";
    setenv("HOME", home.c_str(), 1);
}
