// An open directory listing: ".", "..", then every other entry in the system's order, then the empty
// name forever. The folder is read one entry at a time and closed as soon as the last entry is taken.
#pragma once
#include <dirent.h>

#include <string>

class Dir {
public:
    // Null when path (a path of this system) is not a folder that can be listed.
    static Dir* open(const std::string& path);
    ~Dir();

    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;

    std::string next();
    bool closed() const { return listing_ == nullptr; }

private:
    explicit Dir(DIR* listing) : listing_(listing) {}
    void close();

    DIR* listing_;
    int dotsGiven_ = 0;  // "." and ".." come first whatever order the folder keeps them in
};
