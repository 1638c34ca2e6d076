/*
 * Wraps the compiler for the subcommands. compileSourceFile first checks that the file can be
 * opened, then compiles it against the runtime's registered names and prints each diagnostic with
 * an excerpt of its line. programName and parseSourceArguments serve the subcommands' argument
 * handling.
 */
#include "tools/vorn/source_compiler.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "startup/command_registry.h"

// Fills a fresh registry on each call and keeps only the entry names.
static std::vector<std::string> registeredNames() {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::vector<std::string> names;
    for (const CommandRegistry::Entry& entry : registry.entries()) names.push_back(entry.name);
    return names;
}

// A long line is shown as the part around the column, marked with "..." where it is cut.
static void printDiagnostic(const vorn::CompileError& error) {
    std::fprintf(stderr, "%s\n", error.text().c_str());
    // Diagnostics with no source line or no column, such as the cannot-open error, print only
    // their text.
    if (error.sourceLine.empty() || error.column < 1) return;
    constexpr size_t width = 100;
    size_t column = static_cast<size_t>(error.column) - 1;
    // The window starts 50 characters before the column. With column 120, the index is 119 and
    // start is 69, and the caret is indented by the 3-character prefix plus 50 more.
    size_t start = column > width / 2 ? column - width / 2 : 0;
    std::string shown = error.sourceLine.substr(start, width);
    std::string prefix = start > 0 ? "..." : "";
    std::string suffix = start + width < error.sourceLine.size() ? "..." : "";
    std::string caret(prefix.size(), ' ');
    // Tabs are copied into the caret line so the caret lines up under tabbed text whatever the
    // terminal's tab width.
    for (size_t i = start; i < column && i < error.sourceLine.size(); ++i)
        caret += error.sourceLine[i] == '\t' ? '\t' : ' ';
    std::fprintf(stderr, "    %s%s%s\n    %s^\n", prefix.c_str(), shown.c_str(), suffix.c_str(), caret.c_str());
}

// A program file that cannot be read is the tool's complaint, not a compile error at some line of it.
static bool readable(const std::string& path) {
    struct stat info;
    // Directories are rejected first because opening one for reading can succeed on Linux.
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

vorn::CompileResult compileSourceFile(const std::string& path, bool debug, bool optimize, bool generate) {
    if (!readable(path)) {
        std::fprintf(stderr, "vorn: cannot open '%s'\n", path.c_str());
        vorn::CompileResult result;
        // This error has line and column 0 and no source text. It is printed here, not through
        // printDiagnostic, and returned so callers see a failed result.
        result.errors.push_back({vorn::CompileError::Severity::Error, path, 0, 0, "cannot open '" + path + "'", ""});
        return result;
    }
    vorn::CompileOptions options;
    options.debug = debug;
    options.optimize = optimize;
    options.generate = generate;
    vorn::CompileResult result = vorn::compileFile(path, registeredNames(), options);
    // All errors are printed before any warnings, each group in the compiler's order.
    for (const vorn::CompileError& error : result.errors) printDiagnostic(error);
    for (const vorn::CompileError& warning : result.warnings) printDiagnostic(warning);
    return result;
}

// Drops the folder and a ".vb" extension in any letter case. "dir/Game.VB" gives "Game", "a.txt"
// stays "a.txt", and ".vb" stays ".vb" because its dot is the first character.
std::string programName(const std::string& source) {
    std::string file = source.substr(source.rfind('/') + 1);
    size_t dot = file.rfind('.');
    return dot != std::string::npos && dot > 0 && strcasecmp(file.c_str() + dot, ".vb") == 0 ? file.substr(0, dot) : file;
}

SourceArguments parseSourceArguments(int argc, char** argv, OutputRule rule) {
    SourceArguments args;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        // An option's value must be a following, non-empty argument. Otherwise the option falls
        // through, and since it starts with '-', parsing stops.
        bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (arg == "--debug") args.debug = true;
        else if (arg == "--release") args.debug = false;
        else if (arg == "-O0") args.optimize = false;
        else if (arg == "-o" && hasValue) args.output = argv[++i];
        else if (arg == "--bundle" && hasValue && rule == OutputRule::build) args.bundle = argv[++i];
        else if (arg == "--assets" && hasValue && rule == OutputRule::build) args.assets = argv[++i];
        else if (args.source.empty() && !arg.empty() && arg[0] != '-') args.source = arg;
        else return args;
    }
    // For none, -o is forbidden; for required, it is needed; for build, -o and --bundle cannot
    // both be given.
    bool outputFits = rule == OutputRule::none       ? args.output.empty()
                      : rule == OutputRule::required ? !args.output.empty()
                                                     : args.output.empty() || args.bundle.empty();
    // --assets is accepted only together with --bundle.
    bool assetsFit = args.assets.empty() || !args.bundle.empty();
    args.valid = !args.source.empty() && outputFits && assetsFit;
    return args;
}
