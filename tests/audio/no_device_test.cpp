// A machine without a sound device: a program runs silently, with one line saying that sound is off and
// nothing that the sound libraries would print of their own.
#include <gtest/gtest.h>

#include "audio/engine/audio_device.h"
#include "support/run_process.h"

namespace {

const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";

// Runs a program that plays a sound with the environment changed as given: ALSA_CARD names a card that no
// machine has, and the sound servers are looked for where there are none.
ProcessResult runWithoutDevice(const std::vector<std::string>& settings) {
    std::string dir = makeTempDir();
    std::string source = "s = LoadSound(\"missing.wav\")\nPlaySound s\nDelay 10\n";
    writeFile(dir + "/sound.vb", std::vector<unsigned char>(source.begin(), source.end()));
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "SDL_AUDIODRIVER", "ALSA_CARD=7",
                                     "PULSE_SERVER=unix:" + dir + "/none", "PIPEWIRE_REMOTE=" + dir + "/none"};
    argv.insert(argv.end(), settings.begin(), settings.end());
    argv.insert(argv.end(), {vorn, "run", dir + "/sound.vb"});
    return runProcess(argv);
}

TEST(NoSoundDevice, OneLineAndNothingFromTheLibraries) {
    for (const std::vector<std::string>& settings :
         {std::vector<std::string>{"SDL_AUDIODRIVER=alsa"}, std::vector<std::string>{}}) {
        ProcessResult result = runWithoutDevice(settings);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, std::string(sound::noSoundDeviceText) + "\n") << (settings.empty() ? "any driver" : settings[0]);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
