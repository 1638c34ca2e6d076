// vorn build, vorn compile and vorn check: the compiler's output as a stand-alone executable, as a module
// image, or only its errors. Nothing is written when there are compile errors.
#include <cstdio>
#include <fstream>

#include "startup/resources.h"
#include "tools/vorn/bundle.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/runtime_path.h"
#include "tools/vorn/source_compiler.h"

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// PROG.vb's executable is PROG beside it; empty for a source not named .vb.
std::string defaultExecutable(const std::string& source) {
    size_t folder = source.rfind('/') + 1;  // 0 without a folder
    std::string name = programName(source);
    return name == source.substr(folder) ? std::string() : source.substr(0, folder) + name;
}

}  // namespace

int buildCommand(int argc, char** argv) {
    SourceArguments args = parseSourceArguments(argc, argv, OutputRule::build);
    if (args.valid && args.output.empty() && args.bundle.empty()) {
        args.output = defaultExecutable(args.source);
        if (args.output.empty()) {
            std::fprintf(stderr, "vorn: %s does not end in .vb; name the executable with -o\n", args.source.c_str());
            return 2;
        }
    }
    if (!args.valid) {
        std::fprintf(stderr, "usage: vorn build [--debug] [-O0] PROG.vb [-o EXE]\n"
                             "       vorn build [--debug] [-O0] PROG.vb --bundle DIR [--assets FOLDER]\n");
        return 2;
    }
    vorn::CompileResult compiled = compileSourceFile(args.source, args.debug, args.optimize);
    if (!compiled.ok()) return 2;
    std::vector<Resource> resources = {{resourceTypeData, moduleResourceId, compiled.image},
                                       {resourceTypeData, lineTableResourceId, compiled.lineTable}};
    std::string error = args.bundle.empty()
                            ? writeWithResources(runtimeExecutablePath(), resources, args.output)
                            : writeBundle(args.bundle, args.assets, programName(args.source), resources);
    if (!error.empty()) {
        std::fprintf(stderr, "vorn: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int compileCommand(int argc, char** argv) {
    SourceArguments args = parseSourceArguments(argc, argv, OutputRule::required);
    if (!args.valid) {
        std::fprintf(stderr, "usage: vorn compile [--debug] [-O0] PROG.vb -o IMAGE\n");
        return 2;
    }
    vorn::CompileResult compiled = compileSourceFile(args.source, args.debug, args.optimize);
    if (!compiled.ok()) return 2;
    if (!writeFile(args.output, compiled.image)) {
        std::fprintf(stderr, "vorn: cannot write %s\n", args.output.c_str());
        return 1;
    }
    return 0;
}

int checkCommand(int argc, char** argv) {
    SourceArguments args = parseSourceArguments(argc, argv, OutputRule::none);
    if (!args.valid) {
        std::fprintf(stderr, "usage: vorn check PROG.vb\n");
        return 2;
    }
    return compileSourceFile(args.source, args.debug, args.optimize, false).ok() ? 0 : 2;
}
