// Finding the file of a font face: by family name through fontconfig (which always offers its best
// substitute, as a font mapper does), or a font file named by path.
#pragma once
#include <string>

struct FontFaceFile {
    std::string path;
    int index = 0;
    std::string family;  // the family fontconfig chose
};

// The installed face that best matches the family name, weight and slant; false only when fontconfig has
// no fonts at all.
bool findFontFace(const std::string& family, bool bold, bool italic, FontFaceFile& face);

// The absolute path of a font file; false when there is no such regular file.
bool fontFilePath(const std::string& name, std::string& path);
