// The X library's compose cache. Opening the window reads the locale's Compose table (dead keys and
// compose sequences for text input), half a megabyte of text parsed anew at every start unless a cache
// folder holds the compiled table. XCOMPOSECACHE names that folder; this gives it a per-user folder when
// the user names none, so that every start after the first maps the compiled table instead.
#pragma once
#include <string>

// The folder, made on first use, owned by the user and closed to others as the X library requires; ""
// where there is none to make: the environment names one already, no X display is named, the process
// runs as root (the library keeps no per-user cache for root) or neither XDG_CACHE_HOME nor HOME is an
// absolute path.
std::string composeCacheFolder();
// Points XCOMPOSECACHE at that folder; call before SDL's video starts.
void useComposeCache();
