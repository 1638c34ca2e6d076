/*
 * Loads the reference pages into Page, Topic and Entry records and checks them against the
 * registered commands. load reads index.md, follows its links to page files in order, and parses
 * each one with readPage. readPage cuts a page at its headings: level 2 starts a topic and level 3
 * an entry. readEntry takes the signature from the entry's first paragraph and looks for the
 * description, the "Returns:" and "Errors:" paragraphs, and vorn examples. Problems go to one
 * shared list with file and line rather than stopping the load, and check compares entries with
 * commands by name, module and signature.
 */
#include "tools/reference/reference.h"

#include <map>
#include <set>
#include <strings.h>

#include "startup/signature.h"
#include "tools/reference/markdown.h"

namespace reference {

namespace {

// Every line belongs to the section opened by the most recent heading, so each section's text can
// be parsed on its own with its file line numbers.
struct Section {
    int level = 0;  // 0 for the text before the first heading
    std::string heading;
    std::string text;  // the lines after the heading
    int line = 0;      // of the heading
    int textLine = 0;  // of the first line after it
};

// Cuts a page at its headings of levels 1 to 3, outside code blocks.
std::vector<Section> sections(const std::string& text) {
    std::vector<Section> result(1);
    result[0].textLine = 1;
    bool inCode = false;
    size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Only fences at column 0 toggle code mode; '#' lines inside code blocks stay text.
        if (line.rfind("```", 0) == 0) inCode = !inCode;
        int level = 0;
        while (level < 4 && level < static_cast<int>(line.size()) && line[level] == '#') ++level;
        if (!inCode && level >= 1 && level <= 3 && line.size() > static_cast<size_t>(level) && line[level] == ' ') {
            Section s;
            s.level = level;
            // The heading text starts after one space; callers trim any further spaces.
            s.heading = line.substr(static_cast<size_t>(level) + 1);
            s.line = number;
            s.textLine = number + 1;
            result.push_back(s);
        } else {
            // The newline is restored so afterLines and markdown::parse see the lines as written.
            result.back().text += line + "\n";
        }
        start = end + 1;
        ++number;
    }
    return result;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The first sentence of a paragraph, as plain text.
std::string firstSentence(const std::string& paragraph) {
    std::string plain = markdown::plainText(paragraph);
    // A sentence ends at the first '. ' in the plain text, so 'Opens a file. Then more' gives
    // 'Opens a file.'; text without such a break is returned whole.
    size_t end = plain.find(". ");
    return end == std::string::npos ? plain : plain.substr(0, end + 1);
}

// The part of a section's text after its first block, keeping the lines as written.
std::string afterLines(const std::string& text, int linesToSkip) {
    size_t at = 0;
    // Skipping 1 line of 'a\nb\n' gives 'b\n'; skipping past the last line gives an empty string.
    for (int i = 0; i < linesToSkip && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? std::string() : text.substr(at);
}

// Builds an Entry from a level 3 section: the heading gives the name, the first block must be the
// signature, and later blocks are sorted by their leading words. Each problem carries the
// heading's line and the entry name.
Entry readEntry(const std::string& file, const Section& s, std::vector<Problem>& problems) {
    Entry entry;
    entry.name = trimmed(s.heading);
    entry.line = s.line;
    std::vector<markdown::Block> blocks = markdown::parse(s.text, s.textLine);
    auto problem = [&](int line, const std::string& message) { problems.push_back({file, line, entry.name + ": " + message}); };
    // The first block must be one paragraph that is exactly one code span. '`open path`' passes,
    // while '`a` or `b`' fails because a backtick appears before the last character.
    if (blocks.empty() || blocks[0].kind != markdown::Block::Paragraph || blocks[0].text.size() < 2 ||
        blocks[0].text.front() != '`' || blocks[0].text.back() != '`' ||
        blocks[0].text.find('`', 1) != blocks[0].text.size() - 1) {
        problem(s.line, "the line after the heading must be the signature as a code span");
    } else {
        entry.signature = blocks[0].text.substr(1, blocks[0].text.size() - 2);
        // The signature paragraph's line becomes a count of section lines to skip, so a signature
        // on the first text line skips one line.
        entry.body = afterLines(s.text, blocks[0].line - s.textLine + 1);
        blocks.erase(blocks.begin());
    }
    // Only the first ordinary paragraph supplies the summary; paragraphs starting with "Returns:",
    // "Errors:" or "See also:" never do, and only fences tagged vorn count as examples.
    for (const markdown::Block& b : blocks) {
        if (b.kind == markdown::Block::Paragraph) {
            if (startsWith(b.text, "Returns:")) entry.hasReturns = true;
            else if (startsWith(b.text, "Errors:")) entry.hasErrors = true;
            else if (entry.summary.empty() && !startsWith(b.text, "See also:")) entry.summary = firstSentence(b.text);
        } else if (b.kind == markdown::Block::Code && b.info == "vorn") {
            entry.examples.push_back(b.text);
        }
    }
    // Missing parts are reported, but the entry is still returned and kept.
    if (entry.summary.empty()) problem(s.line, "no description");
    if (!entry.hasErrors) problem(s.line, "no \"Errors:\" paragraph");
    if (entry.examples.empty()) problem(s.line, "no ```vorn example");
    return entry;
}

Page readPage(const SourceFile& source, std::vector<Problem>& problems) {
    Page page;
    page.file = source.name;
    std::vector<Section> parts = sections(source.text);
    // Only blank text may come before the title, and the first heading must be level 1.
    if (parts.size() < 2 || parts[1].level != 1 || !trimmed(parts[0].text).empty()) {
        problems.push_back({source.name, 1, "a page starts with its title as a '# ' heading"});
        return page;
    }
    page.title = trimmed(parts[1].heading);
    std::vector<markdown::Block> head = markdown::parse(parts[1].text, parts[1].textLine);
    if (head.empty() || head[0].kind != markdown::Block::Paragraph || !startsWith(head[0].text, "Module:")) {
        problems.push_back({source.name, parts[1].line, "the line after the title must name the module: 'Module: NAME'"});
    } else {
        // The text after 'Module:' is a comma list, so 'Module: a, b' gives modules 'a' and 'b',
        // and empty names between commas are skipped.
        std::string list = head[0].text.substr(7);
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            std::string module = trimmed(list.substr(start, comma - start));
            if (!module.empty()) page.modules.push_back(module);
            start = comma + 1;
        }
        page.intro = afterLines(parts[1].text, head[0].line - parts[1].textLine + 1);
        page.introLine = head[0].line + 1;
    }
    for (size_t i = 2; i < parts.size(); ++i) {
        const Section& s = parts[i];
        if (s.level == 1) {
            problems.push_back({source.name, s.line, "a page has one '# ' title"});
        } else if (s.level == 2) {
            page.topics.push_back({trimmed(s.heading), s.text, {}, s.line});
        } else {
            // Entries before any level 2 heading go into an unnamed topic that starts at the
            // entry's line.
            if (page.topics.empty()) page.topics.push_back({"", "", {}, s.line});
            page.topics.back().entries.push_back(readEntry(source.name, s, problems));
        }
    }
    return page;
}

// The pages index.md links to, in order.
std::vector<std::string> listedPages(const std::string& index) {
    std::vector<std::string> files;
    // Every '](' starts a candidate target that runs to the next ')'. Only bare names ending in
    // '.md' with no '/' are kept, and duplicates are returned as found.
    for (size_t at = index.find("]("); at != std::string::npos; at = index.find("](", at + 2)) {
        size_t end = index.find(')', at);
        if (end == std::string::npos) break;
        std::string target = index.substr(at + 2, end - at - 2);
        if (target.size() > 3 && target.compare(target.size() - 3, 3, ".md") == 0 && target.find('/') == std::string::npos)
            files.push_back(target);
    }
    return files;
}

}  // namespace

std::string Problem::text() const { return file + ":" + std::to_string(line) + ": " + message; }

// Names are compared case-insensitively, and the first match in page, topic and entry order is
// returned.
const Entry* Reference::find(std::string_view name) const {
    for (const Page& page : pages)
        for (const Topic& topic : page.topics)
            for (const Entry& entry : topic.entries)
                if (entry.name.size() == name.size() && strncasecmp(entry.name.c_str(), name.data(), name.size()) == 0)
                    return &entry;
    return nullptr;
}

// Matches by address, so wanted must point into this Reference, as the pointers from find and
// entries do; anything else gives nullptr.
const Page* Reference::pageOf(const Entry* wanted) const {
    for (const Page& page : pages)
        for (const Topic& topic : page.topics)
            for (const Entry& entry : topic.entries)
                if (&entry == wanted) return &page;
    return nullptr;
}

std::vector<const Entry*> Reference::entries() const {
    std::vector<const Entry*> all;
    for (const Page& page : pages)
        for (const Topic& topic : page.topics)
            for (const Entry& entry : topic.entries) all.push_back(&entry);
    return all;
}

Reference load(const std::vector<SourceFile>& files, std::vector<Problem>& problems) {
    Reference reference;
    std::map<std::string, const SourceFile*> byName;
    // Files are keyed by name, so when two share a name the later one wins.
    for (const SourceFile& file : files) byName[file.name] = &file;
    auto index = byName.find("index.md");
    if (index == byName.end()) {
        problems.push_back({"index.md", 0, "the reference has no index.md"});
        return reference;
    }
    reference.index = index->second->text;
    std::set<std::string> listed;
    for (const std::string& name : listedPages(reference.index)) {
        // A page the index lists twice is read only once.
        if (!listed.insert(name).second) continue;
        auto found = byName.find(name);
        if (found == byName.end()) {
            problems.push_back({"index.md", 0, "lists '" + name + "', which does not exist"});
            continue;
        }
        reference.pages.push_back(readPage(*found->second, problems));
    }
    // Every file other than index.md that the index does not list is reported, and such files are
    // never read.
    for (const SourceFile& file : files)
        if (file.name != "index.md" && !listed.count(file.name))
            problems.push_back({file.name, 1, "the page is not listed in index.md"});
    return reference;
}

void check(const Reference& reference, const std::vector<RegisteredCommand>& commands, std::vector<Problem>& problems) {
    std::map<std::string, const RegisteredCommand*> byName;
    // Commands are keyed by the name commandName derives from their signature, and entries are
    // matched to them by exact, case-sensitive name.
    for (const RegisteredCommand& command : commands) byName[commandName(command.signature)] = &command;
    std::set<std::string> documented;
    for (const Page& page : reference.pages) {
        for (const Topic& topic : page.topics) {
            for (const Entry& entry : topic.entries) {
                auto problem = [&](const std::string& message) { problems.push_back({page.file, entry.line, message}); };
                auto found = byName.find(entry.name);
                if (found == byName.end()) {
                    problem("'" + entry.name + "' is not a registered command");
                    continue;
                }
                // A second entry with the same name is reported, and its remaining checks are
                // skipped.
                if (!documented.insert(entry.name).second) {
                    problem("'" + entry.name + "' is documented twice");
                    continue;
                }
                const RegisteredCommand& command = *found->second;
                bool ofModule = false;
                // A page may name several modules; the command's module must be one of them.
                for (const std::string& module : page.modules) ofModule |= module == command.module;
                if (!ofModule) problem("'" + entry.name + "' belongs to the module '" + command.module + "', not to this page's");
                Signature signature = *parseSignature(command.signature);
                std::string shown = formatSignature(signature);
                // The written signature must equal the formatted form exactly; an empty one was
                // already reported by readEntry and is not compared.
                if (!entry.signature.empty() && entry.signature != shown)
                    problem("the signature of '" + entry.name + "' is written `" + shown + "`, not `" + entry.signature + "`");
                // A "Returns:" paragraph must be present exactly when the signature has a result.
                if (signature.result && !entry.hasReturns) problem("'" + entry.name + "' has a result: say what it is in a \"Returns:\" paragraph");
                if (!signature.result && entry.hasReturns) problem("'" + entry.name + "' returns nothing, yet has a \"Returns:\" paragraph");
            }
        }
    }
    // Commands without an entry are reported against index.md together with their formatted
    // signature.
    for (const RegisteredCommand& command : commands) {
        std::string name = commandName(command.signature);
        if (!documented.count(name))
            problems.push_back({"index.md", 0, "'" + name + "' (" + command.module + ") has no entry: `" +
                                                    formatSignature(*parseSignature(command.signature)) + "`"});
    }
}

}  // namespace reference
