// The sizes windows open at, under a real X server with and without a window manager: a plain window at
// the display's size, a scaled window at the largest whole multiple of it that fits the screen, full
// screen over the whole screen. The window is found by its title, which is the program's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/xvfb_display.h"
#include "support/run_process.h"

namespace {

const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";

struct Step {
    const char* graphics;  // the Graphics statement
    int width, height;     // of the window it opens, on the test's 800 x 600 screen
};

// The size of the window titled name, as the X server has it; "none" while there is no such window.
std::string windowSize(const std::string& name) {
    ProcessResult found = runProcess({"/usr/bin/xdotool", "search", "--name", "^" + name + "$"});
    std::istringstream ids(found.out);
    std::string id;
    if (!(ids >> id)) return "none";
    ProcessResult geometry = runProcess({"/usr/bin/xdotool", "getwindowgeometry", id});
    size_t at = geometry.out.find("Geometry: ");
    return at == std::string::npos ? "unknown" : geometry.out.substr(at + 10, geometry.out.find('\n', at) - at - 10);
}

// Waits until the window has the size, thirty seconds at most (a loaded machine compiles and starts the
// program slowly), or until the program could not open a window; the size it had last.
std::string awaitWindowSize(const std::string& name, const std::string& wanted, const ChildProcess& program) {
    std::string size;
    for (int tries = 0; tries < 600 && (size = windowSize(name)) != wanted; ++tries) {
        if (program.errorSoFar().find("Unable to open the window system") != std::string::npos) break;
        usleep(50 * 1000);
    }
    return size;
}

// Waits until a window manager has announced itself on the root window, for ten seconds at most.
bool awaitWindowManager() {
    for (int tries = 0; tries < 200; ++tries, usleep(50 * 1000))
        if (runProcess({"/usr/bin/xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") != std::string::npos)
            return true;
    return false;
}

class WindowSizes : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(xvfb_.start(reason)) << reason;
        if (GetParam()) {
            manager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/jwm"});
            ASSERT_TRUE(awaitWindowManager()) << manager_->errorSoFar();
        }
    }

    // Runs the program "sizes" through the steps: each opens a display, then waits for its go file, which
    // the test writes once the window has the size expected.
    void runSteps(const std::vector<Step>& steps, const std::vector<std::string>& environment = {}) {
        std::string dir = makeTempDir();  // go files of its own
        std::string source;
        for (size_t i = 0; i < steps.size(); ++i)
            source += std::string(steps[i].graphics) + "\nWhile FileType(\"" + dir + "/go" + std::to_string(i) +
                      "\") = 0 : Delay 20 : Wend\n";
        std::ofstream(dir + "/sizes.vb") << source;
        ChildProcess program({vorn, "run", dir + "/sizes.vb"}, environment);
        for (size_t i = 0; i < steps.size(); ++i) {
            std::string wanted = std::to_string(steps[i].width) + "x" + std::to_string(steps[i].height);
            EXPECT_EQ(awaitWindowSize("sizes", wanted, program), wanted) << steps[i].graphics << ": " << program.errorSoFar();
            std::ofstream(dir + "/go" + std::to_string(i)) << "";
        }
        ProcessResult result = program.finish();
        EXPECT_EQ(result.status, 0) << result.err;
    }

    XvfbDisplay xvfb_;
    std::unique_ptr<ChildProcess> manager_;
};

// Full screen kept in a scaled window by VORN_DISPLAY opens as a scaled window does.
TEST_P(WindowSizes, EachModeOpensAtItsSize) {
    runSteps({
        {"Graphics 320, 240, 0, 2", 320, 240},
        {"Graphics 320, 240, 0, 3", 640, 480},
        {"Graphics 640, 480, 0, 1", 800, 600},
        {"Graphics 500, 300, 0, 3", 500, 300},  // twice as wide would not fit
    });
    runSteps({{"Graphics 300, 200, 0, 1", 600, 400}}, {"VORN_DISPLAY=scaledwindow"});
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WindowSizes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Managed" : "Bare"; });

}  // namespace
