/*
 * Finds font files for the rasteriser. A family name with a weight and slant goes through
 * fontconfig's configuration and default substitution and then its matcher, which yields a file
 * path, a face index and the family it chose. A named file is instead resolved to the absolute
 * path of an existing regular file.
 */
#include "graphics/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

bool findFontFace(const std::string& family, bool bold, bool italic, FontFaceFile& face) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch, so that the pattern carries the configured
    // and default values the matcher compares against.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8 *file = nullptr, *chosen = nullptr;
    int index = 0;
    // The strings that FcPatternGetString returns belong to match, so they are copied into face
    // before match is destroyed below.
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        face.path = reinterpret_cast<const char*>(file);
        // A face without an index counts as index 0, and a match without a family name leaves
        // family empty.
        face.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
        face.family = FcPatternGetString(match, FC_FAMILY, 0, &chosen) == FcResultMatch && chosen
                          ? reinterpret_cast<const char*>(chosen)
                          : "";
    }
    FcPatternDestroy(match);
    return found;
}

bool fontFilePath(const std::string& name, std::string& path) {
    char resolved[PATH_MAX];
    struct stat info {};
    // realpath makes the path absolute and follows links, then stat rejects directories and other
    // files that are not regular.
    if (!realpath(name.c_str(), resolved) || stat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    path = resolved;
    return true;
}
