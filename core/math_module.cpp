// Trigonometry in degrees, roots, logarithms and the seeded random-number generator.
#include "startup/library_module.h"

namespace {

const CommandEntry mathCommands[] = {
    {"#Sin#degrees", notBuilt},
    {"#Cos#degrees", notBuilt},
    {"#Tan#degrees", notBuilt},
    {"#ASin#float", notBuilt},
    {"#ACos#float", notBuilt},
    {"#ATan#float", notBuilt},
    {"#ATan2#floata#floatb", notBuilt},
    {"#Sqr#float", notBuilt},
    {"#Floor#float", notBuilt},
    {"#Ceil#float", notBuilt},
    {"#Exp#float", notBuilt},
    {"#Log#float", notBuilt},
    {"#Log10#float", notBuilt},
    {"#Rnd#from#to=0", notBuilt},
    {"%Rand%from%to=1", notBuilt},
    {"SeedRnd%seed", notBuilt},
    {"%RndSeed", notBuilt},
};

}  // namespace

void math_link(RegisterSymbol reg) { registerCommands(reg, mathCommands); }

bool math_create() { return true; }

void math_destroy() {}
