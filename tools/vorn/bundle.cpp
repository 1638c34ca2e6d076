/*
 * writeBundle fills the bundle folder in a fixed order and returns the first error text, leaving
 * whatever it already wrote. It checks the assets folder and makes DIR/runtime. It writes the
 * runtime executable with the resources as runtime/program and copies each library that program
 * needs. It then writes the fonts, adds a sound font only when the assets hold MIDI files, puts
 * the launcher at the top under the program's name, and last copies the assets' contents into DIR.
 * The filesystem calls report failures through error codes rather than exceptions.
 */
#include "tools/vorn/bundle.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "audio/engine/module_renderer.h"
#include "tools/vorn/bundle_fonts.h"
#include "tools/vorn/bundle_libraries.h"
#include "tools/vorn/runtime_path.h"

namespace fs = std::filesystem;

namespace {

// Compares the extension without regard to case, so "song.MID" counts.
bool isMidi(const fs::path& file) {
    std::string extension = file.extension().string();
    for (const char* midi : {".mid", ".midi", ".rmi"})
        if (strcasecmp(extension.c_str(), midi) == 0) return true;
    return false;
}

bool holdsMidi(const std::string& assets) {
    if (assets.empty()) return false;
    std::error_code failed;
    // With an error code, an assets folder that cannot be opened gives an empty walk, so the
    // answer is false.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets, failed))
        if (entry.is_regular_file(failed) && isMidi(entry.path())) return true;
    return false;
}

// Whether one folder lies inside the other (or is it): copying either into the other would never end.
bool nested(const fs::path& a, const fs::path& b) {
    std::error_code failed;
    // weakly_canonical resolves links and ".." as far as the path exists, so a bundle folder that
    // does not exist yet still compares correctly.
    fs::path x = fs::weakly_canonical(a, failed), y = fs::weakly_canonical(b, failed);
    // Compares whole path components, not characters: "/a/b" lies inside "/a", but "/a/bc" does
    // not lie inside "/a/b".
    auto inside = [](const fs::path& inner, const fs::path& outer) {
        return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
    };
    return inside(x, y) || inside(y, x);
}

std::string copyInto(const fs::path& from, const fs::path& to, fs::copy_options options) {
    std::error_code failed;
    // Existing files are always overwritten, so building again into the same folder replaces the
    // old copies. An empty result means success.
    fs::copy(from, to, options | fs::copy_options::overwrite_existing, failed);
    return failed ? "cannot copy " + from.string() + " to " + to.string() + ": " + failed.message() : std::string();
}

}  // namespace

std::string writeBundle(const std::string& dir, const std::string& assets, const std::string& name,
                        const std::vector<Resource>& resources) {
    std::error_code failed;
    if (!assets.empty() && !fs::is_directory(assets, failed)) return "the assets folder " + assets + " does not exist";
    if (!assets.empty() && nested(assets, dir)) return "the bundle " + dir + " and the assets " + assets + " must not lie inside one another";
    fs::path runtime = fs::path(dir) / "runtime";
    fs::create_directories(runtime, failed);
    if (failed) return "cannot make " + runtime.string() + ": " + failed.message();

    std::string program = (runtime / "program").string();
    std::string error = writeWithResources(runtimeExecutablePath(), resources, program);
    if (!error.empty()) return error;
    std::vector<SharedLibrary> libraries = neededLibraries(program, error);
    if (!error.empty()) return error;
    for (const SharedLibrary& library : libraries)
        if (!(error = copyInto(library.file, runtime / library.name, fs::copy_options::none)).empty()) return error;
    if (!(error = writeBundleFonts(runtime.string())).empty()) return error;
    if (holdsMidi(assets)) {
        const char* soundFont = sound::findSoundFont();
        if (!soundFont) return "the assets hold MIDI music, but this machine has no sound font to carry";
        if (!(error = copyInto(soundFont, runtime / "default-GM.sf2", fs::copy_options::none)).empty()) return error;
    }
    if (!(error = copyInto(besideTool("vornlaunch"), fs::path(dir) / name, fs::copy_options::none)).empty()) return error;
    // Copying a folder recursively into dir puts its contents, not the folder itself, at the
    // bundle's top, beside the launcher and runtime/.
    if (!assets.empty()) return copyInto(assets, dir, fs::copy_options::recursive);
    return {};
}
