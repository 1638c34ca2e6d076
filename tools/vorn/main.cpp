// vorn: the Vorn Basic tool.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/vorn/commands.h"

static int usage() {
    std::fprintf(stderr,
                 "usage: vorn pack IMAGE -o EXE    write a stand-alone executable carrying a module image\n");
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "pack") return packCommand(argc - 2, argv + 2);
    return usage();
}
