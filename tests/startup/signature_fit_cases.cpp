// Command table rows for the signature check: FIT_CASE 0 must compile, every other case must fail the build
// with the message signature_fit_test.cmake expects.
#include "startup/library_module.h"

void Cls();
int KeyDown(int key);
float Rnd(float from, float to);
RtString* Left(RtString* string, int count);
void AppTitle(RtString* title, RtString* prompt);
void Wide(double value);

const CommandEntry rows[] = {
#if FIT_CASE == 0
    VN_COMMAND("Cls", Cls),
    VN_COMMAND("%KeyDown%key", KeyDown),
    VN_COMMAND("#Rnd#from#to=0", Rnd),
    VN_COMMAND("$Left$string%count", Left),
    VN_COMMAND("AppTitle$title$close_prompt=\"\"", AppTitle),
#elif FIT_CASE == 1
    VN_COMMAND("%Cls", Cls),
#elif FIT_CASE == 2
    VN_COMMAND("KeyDown%key", KeyDown),
#elif FIT_CASE == 3
    VN_COMMAND("$Left%string%count", Left),
#elif FIT_CASE == 4
    VN_COMMAND("#Rnd#from", Rnd),
#elif FIT_CASE == 5
    VN_COMMAND("%KeyDown%key%extra", KeyDown),
#elif FIT_CASE == 6
    VN_COMMAND("#Rnd#from=0#to", Rnd),
#elif FIT_CASE == 7
    VN_COMMAND("Wide#value", Wide),
#elif FIT_CASE == 8
    VN_COMMAND("%KeyHit%key", KeyDown),
#endif
};
