// The maths commands' table.
#include "core/math_commands.h"
#include "core/random_generator.h"
#include "startup/library_module.h"

namespace {

// Each name marks its function's types: # beside a float result or parameter, % beside an int;
// =value gives a parameter's default, so Rand(6) runs as Rand(6,1), which orders the bounds into 1
// to 6.
const CommandEntry mathCommands[] = {
    VN_COMMAND("#Sin#degrees", Sin),
    VN_COMMAND("#Cos#degrees", Cos),
    VN_COMMAND("#Tan#degrees", Tan),
    VN_COMMAND("#ASin#float", ASin),
    VN_COMMAND("#ACos#float", ACos),
    VN_COMMAND("#ATan#float", ATan),
    VN_COMMAND("#ATan2#floata#floatb", ATan2),
    VN_COMMAND("#Sqr#float", Sqr),
    VN_COMMAND("#Floor#float", Floor),
    VN_COMMAND("#Ceil#float", Ceil),
    VN_COMMAND("#Exp#float", Exp),
    VN_COMMAND("#Log#float", Log),
    VN_COMMAND("#Log10#float", Log10),
    VN_COMMAND("#Rnd#from#to=0", Rnd),
    VN_COMMAND("%Rand%from%to=1", Rand),
    VN_COMMAND("SeedRnd%seed", SeedRnd),
    VN_COMMAND("%RndSeed", RndSeed),
};

}  // namespace

void math_link(RegisterSymbol reg) { registerCommands(reg, mathCommands); }

bool math_create() {
    // With this fixed seed, every run repeats the same random sequence until the program calls
    // SeedRnd.
    seedRandom(4660);
    return true;
}

void math_destroy() {}
