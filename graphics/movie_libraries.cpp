#include "graphics/movie_libraries.h"

// Fills MovieFunctions through openLibraries, finding each function named by VORN_MOVIE_FUNCTIONS
// in the movie libraries.
const MovieFunctions* ffmpeg() {
    return openLibraries<MovieFunctions>(
        {VORN_LIBRARIES_MOVIES},
        [](OptionalLibraries& library, MovieFunctions& table) { VORN_MOVIE_FUNCTIONS(VORN_FIND_FUNCTION) });
}
