#include "core/optional_library.h"

#include <dlfcn.h>

const char* const optionalLibraryFiles[] = {
    VORN_LIBRARIES_PICTURES, VORN_LIBRARIES_MOVIES,   VORN_LIBRARIES_SNDFILE,  VORN_LIBRARIES_MPG123,
    VORN_LIBRARIES_OPENMPT,  VORN_LIBRARIES_FLUIDSYNTH, VORN_LIBRARIES_SESSIONS, VORN_LIBRARIES_DIALOG,
    nullptr};

OptionalLibraries::OptionalLibraries(std::initializer_list<const char*> fileNames) {
    for (const char* fileName : fileNames) {
        // Local: the functions are reached through the tables only, never by the names of other code.
        void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        if (handle) handles_.push_back(handle);
        else complete_ = false;
    }
}

void* OptionalLibraries::function(const char* name) const {
    for (void* handle : handles_)
        if (void* found = dlsym(handle, name)) return found;
    return nullptr;
}
