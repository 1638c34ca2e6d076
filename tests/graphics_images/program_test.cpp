// Images as a compiled program uses them: commands called from compiled code with float and string
// arguments, run by `vorn run --debug` in a scratch folder with the real host window.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/run_process.h"

namespace {

// The lines the program logged with a leading "> ", and everything it printed.
std::vector<std::string> run(const std::string& source, std::string& output) {
    // Each run uses a fresh folder, removed afterwards.
    std::string folder = makeTempDir();
    std::ofstream(folder + "/program.vb") << source;
    std::string here = std::filesystem::current_path();
    // The program runs inside the folder so that its relative file names, such as Strip.bmp, land
    // there. The old directory is restored before the folder is removed.
    std::filesystem::current_path(folder);
    ProcessResult result = runProcess({std::string(VORN_BIN_DIR) + "/vorn", "run", "--debug", "program.vb"});
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
    // The debug log and the error message both come on the error stream.
    output = result.err;
    std::vector<std::string> logged;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("> ", 0) == 0) logged.push_back(line.substr(2));
    return logged;
}

}  // namespace

TEST(ImageProgram, SpritesCollideScaleAndComeBackFromFiles) {
    const std::string source =
        "AutoMidHandle True\n"
        "ball = CreateImage(16, 16)\n"
        "SetBuffer ImageBuffer(ball)\n"
        "Color 255, 0, 0 : Oval 0, 0, 16, 16, 1\n"
        "SetBuffer BackBuffer()\n"
        "DebugLog \"> \" + ImageXHandle(ball) + \" \" + ImagesCollide(ball, 100, 100, 0, ball, 110, 100, 0) + \" \" + "
        "ImagesCollide(ball, 100, 100, 0, ball, 114, 114, 0) + \" \" + ImagesOverlap(ball, 100, 100, ball, 114, 114)\n"
        "big = CopyImage(ball)\n"
        "ScaleImage big, 2.0, 1.5\n"
        "DebugLog \"> \" + ImageWidth(big) + \" \" + ImageHeight(big) + \" \" + ImageXHandle(big) + \" \" + ImageYHandle(big)\n"
        "strip = CreateImage(24, 8)\n"
        "SetBuffer ImageBuffer(strip)\n"
        "Color 0, 0, 255 : Rect 8, 0, 8, 8 : Color 0, 255, 0 : Rect 16, 0, 8, 8\n"
        "SetBuffer BackBuffer()\n"
        "DebugLog \"> \" + SaveImage(strip, \"Strip.bmp\")\n"
        "cells = LoadAnimImage(\"STRIP.BMP\", 8, 8, 1, 2)\n"
        "DebugLog \"> \" + ImageWidth(cells) + \" \" + Hex(ReadPixel(0, 0, ImageBuffer(cells, 1)) And $FFFFFF)\n"
        "TileBlock strip, 3, 0 ; its handle (12, 4) moves the grid 12 to the left\n"
        "DebugLog \"> \" + Hex(ReadPixel(2, 5)) + \" \" + Hex(ReadPixel(3, 5)) + \" \" + Hex(ReadPixel(11, 5))\n"
        "cells = LoadAnimImage(\"strip.bmp\", 8, 8, 2, 2)\n";
    std::string output;
    // First line: handle 16 / 2 = 8; balls 10 apart collide, while at 14 apart diagonally only
    // their boxes overlap. Last line: handle 12 puts a tile at x = -12, so blue covers x -4..3 and
    // green 4..11.
    EXPECT_EQ(run(source, output), (std::vector<std::string>{"8 1 0 1", "32 24 16 12", "1", "8 0000FF00", "FF0000FF FF0000FF FF00FF00"}))
        << output;
    // The program's 19th line asks for cells 2 and 3 of a 3-cell strip.
    EXPECT_NE(output.find("program.vb:19: Not enough frames in bitmap"), std::string::npos) << output;
}
