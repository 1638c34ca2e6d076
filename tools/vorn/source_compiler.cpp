#include "tools/vorn/source_compiler.h"

#include <cstdio>

#include "startup/command_registry.h"

static std::vector<std::string> registeredNames() {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::vector<std::string> names;
    for (const CommandRegistry::Entry& entry : registry.entries()) names.push_back(entry.name);
    return names;
}

static void printError(const vorn::CompileError& error) {
    std::fprintf(stderr, "%s\n", error.text().c_str());
    if (error.sourceLine.empty() || error.column < 1) return;
    std::string caret;
    for (size_t i = 0; i + 1 < static_cast<size_t>(error.column) && i < error.sourceLine.size(); ++i)
        caret += error.sourceLine[i] == '\t' ? '\t' : ' ';
    std::fprintf(stderr, "    %s\n    %s^\n", error.sourceLine.c_str(), caret.c_str());
}

vorn::CompileResult compileSourceFile(const std::string& path, bool debug) {
    vorn::CompileOptions options;
    options.debug = debug;
    vorn::CompileResult result = vorn::compileFile(path, registeredNames(), options);
    for (const vorn::CompileError& error : result.errors) printError(error);
    return result;
}

SourceArguments parseSourceArguments(int argc, char** argv, bool needsOutput) {
    SourceArguments args;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--debug") args.debug = true;
        else if (arg == "-o" && i + 1 < argc) args.output = argv[++i];
        else if (args.source.empty() && !arg.empty() && arg[0] != '-') args.source = arg;
        else return args;
    }
    args.valid = !args.source.empty() && (needsOutput ? !args.output.empty() : args.output.empty());
    return args;
}
