// vorn pack IMAGE -o EXE: a copy of the runtime executable carrying IMAGE as its module.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "startup/resources.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/runtime_path.h"

// IMAGE and "-o EXE" may come in either order. A second positional argument clears both, which
// sends control to the usage message.
int packCommand(int argc, char** argv) {
    std::string image, output;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) output = argv[++i];
        else if (image.empty()) image = arg;
        else output.clear(), image.clear(), i = argc;
    }
    if (image.empty() || output.empty()) {
        std::fprintf(stderr, "usage: vorn pack IMAGE -o EXE\n");
        return 2;
    }
    std::ifstream file(image, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "vorn: cannot read %s\n", image.c_str());
        return 1;
    }
    // The whole image file is read as raw bytes into a single data resource under the module id.
    Resource module{resourceTypeData, moduleResourceId, {std::istreambuf_iterator<char>(file), {}}};
    // Writes the runtime executable found beside the tool, together with the module resource, to
    // output. An empty error text means success.
    std::string error = writeWithResources(runtimeExecutablePath(), {module}, output);
    if (!error.empty()) {
        std::fprintf(stderr, "vorn: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
