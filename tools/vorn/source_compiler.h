// Compiling a source file for the vorn subcommands: the runtime's registered names as the command set, and
// compile errors and warnings printed to standard error in the FILE:LINE:COL form, each with its line and a
// caret.
#pragma once
#include <string>

#include "compiler/compiler.h"

// Compiles path; prints every error and warning. The result's image is empty when there were errors.
// Without optimize the compiler takes its plain code path (-O0); without generate it only checks.
vorn::CompileResult compileSourceFile(const std::string& path, bool debug, bool optimize = true, bool generate = true);

// The name of the program in PROG.vb (or in PROG): PROG.
std::string programName(const std::string& source);

// Parses "[--debug | --release] [-O0] PROG.vb [-o OUT]" style arguments shared by build, compile and check;
// build also takes "--bundle DIR [--assets FOLDER]" instead of -o, and needs neither.
struct SourceArguments {
    bool debug = false;
    bool optimize = true;
    std::string source;
    std::string output;
    std::string bundle;
    std::string assets;
    bool valid = false;
};
enum class OutputRule { none, required, build };
SourceArguments parseSourceArguments(int argc, char** argv, OutputRule rule);
