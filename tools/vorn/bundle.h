// vorn build --bundle DIR: a folder that runs the program on any x86-64 Linux, with or without 32-bit
// libraries of its own. At its top a launcher named after the program and the contents of the assets
// folder; in DIR/runtime the executable ("program"), the loader, every library it needs, the fonts with
// their configuration and, when the assets hold MIDI music, the sound font.
#pragma once
#include <string>
#include <vector>

#include "startup/resources.h"

// Writes the bundle of the program called name; assets may be empty. Returns an error text, empty on
// success.
std::string writeBundle(const std::string& dir, const std::string& assets, const std::string& name,
                        const std::vector<Resource>& resources);
