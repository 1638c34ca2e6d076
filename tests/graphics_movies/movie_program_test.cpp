// A compiled program playing a movie, run by `vorn run --debug` in a window of SDL's offscreen driver.
#include <fstream>
#include <sstream>

#include "movie_test_support.h"

using namespace movie_test;

namespace {

TEST_F(MovieTest, ACompiledProgramPlaysAMovieToItsEnd) {
    MovieSpec spec;
    spec.soundCodec = "aac";
    spec.frames = 4;
    make("intro.mp4", spec);
    // Slashes become backslashes so the program names the movie as programs write paths, and the
    // name INTRO.MP4 also differs in case from the file made.
    std::string folder = folder_;
    for (char& c : folder)
        if (c == '/') c = '\\';
    std::string source =
        "m = OpenMovie(\"" + folder + "\\INTRO.MP4\")\n"
        "DebugLog \"> \" + MovieWidth(m) + \" \" + MovieHeight(m) + \" \" + MoviePlaying(m)\n"
        "Origin 10, 10\n"
        "d = DrawMovie(m)\n"
        "GetColor 0, 0\n"
        "DebugLog \"> \" + d + \" \" + (ColorRed() > 200) + \" \" + (ColorGreen() < 50)\n"
        "While DrawMovie(m, 0, 0, 32, 24) : Delay 5 : Wend\n"
        "DebugLog \"> \" + MoviePlaying(m) + \" \" + DrawMovie(m)\n"
        "CloseMovie m\n"
        "DebugLog \"> \" + DrawMovie(m) + \" \" + OpenMovie(\"missing.mp4\")\n";
    std::ofstream(path("program.vb")) << source;
    ProcessResult result = runProcess({std::string(VORN_BIN_DIR) + "/vorn", "run", "--debug", path("program.vb")});
    std::vector<std::string> logged;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("> ", 0) == 0) logged.push_back(line.substr(2));
    EXPECT_EQ(result.status, 0) << result.err;
    // Expected: 64 by 48 and playing; a draw returning 1 with red at 0,0 despite Origin 10,10; 0
    // and 0 once the loop has run the movie out; 0 from drawing a closed handle and from opening a
    // missing file.
    EXPECT_EQ(logged, (std::vector<std::string>{"64 48 1", "1 1 1", "0 0", "0 0"})) << result.err;
}

}  // namespace
