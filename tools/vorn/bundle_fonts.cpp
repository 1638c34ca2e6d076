/*
 * Asks the font lookup which face file this machine would use for each family programs commonly
 * name, in each of four style combinations. It copies every distinct file into folder/fonts and
 * writes a fontconfig file. That file reads fonts from the bundled folder, keeps its cache under
 * the user's XDG cache folder, and pins each asked family to the family chosen here. FcInit must
 * succeed before any lookup.
 */
#include "tools/vorn/bundle_fonts.h"

#include "graphics/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// The runtime's own font ("courier") and the families programs name most, with the generic ones.
const char* const askedFamilies[] = {"courier",  "courier new", "arial", "helvetica", "times new roman", "times",
                                     "verdana",  "tahoma",      "sans",  "serif",     "monospace"};

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

std::string writeBundleFonts(const std::string& folder) {
    if (!FcInit()) return "fontconfig cannot start";
    std::set<std::string> files;
    std::map<std::string, std::string> familyOf;  // asked family -> family chosen
    for (const char* asked : askedFamilies) {
        // The two bits of style give the four combinations of findFontFace's two flags. Only style
        // 0, with neither flag set, decides which family an asked name maps to.
        for (int style = 0; style < 4; ++style) {
            FontFaceFile face;
            if (!findFontFace(asked, style & 1, style & 2, face)) continue;
            // The set copies a face only once when several names resolve to it, such as "times"
            // and "times new roman".
            files.insert(face.path);
            if (style == 0) familyOf[asked] = face.family;
        }
    }
    std::error_code failed;
    fs::create_directories(folder + "/fonts", failed);
    for (const std::string& file : files) {
        fs::copy_file(file, folder + "/fonts/" + fs::path(file).filename().string(), fs::copy_options::overwrite_existing, failed);
        if (failed) return "cannot copy " + file + ": " + failed.message();
    }

    std::ofstream conf(folder + "/fonts.conf", std::ios::trunc);
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
         << "  <dir prefix=\"relative\">fonts</dir>\n"
         << "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
    // Prepending the chosen family with a strong binding puts it ahead of the asked name in the
    // pattern, so on another machine the request finds the bundled copy. Names are escaped because
    // they go into XML.
    for (const auto& [asked, chosen] : familyOf)
        conf << "  <match target=\"pattern\"><test name=\"family\"><string>" << escaped(asked)
             << "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" << escaped(chosen)
             << "</string></edit></match>\n";
    conf << "</fontconfig>\n";
    // The stream's state after all the writes tells whether fonts.conf was written.
    return conf ? std::string() : "cannot write " + folder + "/fonts.conf";
}
