// Names with wildcards, as programs search for files: `*` matches any run of characters and `?` any one,
// in the last component only, without regard to ASCII case; a pattern ending in ".*" also matches names
// without an extension, so "*.*" matches every name.
#pragma once
#include <string>

bool hasWildcards(const std::string& name);

// The first entry, in byte order of the names, of path's folder whose name matches path's last component;
// the folder entries "." and ".." never match. path is a path of this system; empty when nothing matches
// or the folder cannot be read.
std::string firstMatch(const std::string& path);
