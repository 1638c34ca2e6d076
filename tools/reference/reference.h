// The command reference as read from docs/reference/: index.md lists the pages in order; each page is one
// group of commands of a module, written in a fixed form that docs/reference/index.md describes:
//
//   # Page title
//   Module: graphics
//   ## Topic               (prose and tables, then the topic's entries)
//   ### CommandName        (an entry: its signature as a code span, what it does, "Returns:" for a command
//                           with a result, "Errors:", and at least one ```vorn example)
//
// The site writer, `vorn help` and `vorn lsp` all read it through this model.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "startup/command_registry.h"

namespace reference {

struct SourceFile {
    std::string name;  // "images.md"
    std::string text;
};

struct Entry {
    std::string name;       // the heading, a command name as registered: "DrawImage"
    std::string signature;  // the code span under the heading
    std::string body;       // the Markdown after the signature
    std::string summary;    // the first sentence of the description, plain text
    std::vector<std::string> examples;  // the code of each ```vorn block
    bool hasReturns = false;
    bool hasErrors = false;
    int line = 0;           // of the heading
};

struct Topic {
    std::string title;  // empty for entries before the page's first topic
    std::string body;   // Markdown between the topic's heading and its first entry
    std::vector<Entry> entries;
    int line = 0;
};

struct Page {
    std::string file;
    std::string title;
    std::vector<std::string> modules;  // from the "Module:" line
    std::string intro;                 // Markdown between the Module line and the first topic
    std::vector<Topic> topics;
    int introLine = 0;
};

struct Problem {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;  // "FILE:LINE: MESSAGE"
};

class Reference {
public:
    std::string index;        // the text of index.md
    std::vector<Page> pages;  // in the order index.md lists them

    // The entry of a command, its name compared without regard to case; null when there is none.
    const Entry* find(std::string_view name) const;
    const Page* pageOf(const Entry* entry) const;
    std::vector<const Entry*> entries() const;
};

// Reads the reference from its files (index.md and the pages); problems of form go to problems.
Reference load(const std::vector<SourceFile>& files, std::vector<Problem>& problems);

// Checks the reference against the registered commands: one entry for each command and a command for each
// entry, on a page of the command's module, its signature written as formatSignature writes it, "Returns:"
// exactly when the command has a result.
void check(const Reference& reference, const std::vector<RegisteredCommand>& commands, std::vector<Problem>& problems);

// The reference built into this program (the files of docs/reference/ as they were at build time).
const std::vector<SourceFile>& builtInFiles();
const Reference& builtIn();

}  // namespace reference
