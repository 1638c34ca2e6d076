// The documentation as a static site that works from the file system, without a server: every Markdown file
// under docs/ becomes an HTML page at the same place, the reference pages with their entries, and every
// page carries a search box over an index of commands, topics and headings (a script, so that browsers load
// it from file:// too).
#pragma once
#include <string>
#include <vector>

#include "tools/reference/reference.h"

namespace site {

struct Document {
    std::string path;  // relative to docs/, with '/' between folders: "guide/getting-started.md"
    std::string text;
};

// Writes the site into folder; links that lead nowhere (a missing page or anchor) become problems.
void write(const std::vector<Document>& documents, const reference::Reference& reference, const std::string& folder,
           std::vector<reference::Problem>& problems);

}  // namespace site
