/*
 * Turns the documentation's Markdown files and the parsed reference into a folder of HTML pages,
 * plus a style sheet, a search script and a search index. write makes one Writer and runs it. run
 * works in two passes. The first records every document path, the heading ids of each document and
 * the page of each command. The second renders the pages, so a link on any page is checked against
 * pages that are rendered later. Both passes append search items, so search-index.js is written
 * last. Broken links and failed writes go to problems, and the run carries on.
 */
#include "tools/reference/site.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tools/reference/markdown.h"
#include "tools/reference/site_assets.h"

namespace site {

namespace {

const char referenceFolder[] = "reference/";

// Drops the last three characters and adds ".html": "guide/intro.md" becomes "guide/intro.html".
std::string htmlPath(const std::string& markdownPath) {
    return markdownPath.substr(0, markdownPath.size() - 3) + ".html";
}

// Keeps the trailing slash: "guide/intro.md" gives "guide/", and a path with no slash gives "",
// the site's root.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The way from a page back to the site's root: "../" for each folder the page is in.
std::string rootOf(const std::string& path) {
    // "reference/images.md" gives "../" and "index.md" gives "", so rootOf(page) + a root-relative
    // path always reaches the right file.
    std::string root;
    for (char c : path)
        if (c == '/') root += "../";
    return root;
}

// folder + relative, with "." and ".." worked out; empty when it climbs out of the site.
std::string joinPath(const std::string& folder, const std::string& relative) {
    std::vector<std::string> parts;
    std::string whole = folder + relative;
    size_t start = 0;
    // The loop runs through start == size, so the part after the last slash is visited too. Empty
    // parts from doubled or trailing slashes are skipped. For example, "guide/" +
    // "../reference/images.md" pushes guide, pops it for "..", then gives "reference/images.md".
    while (start <= whole.size()) {
        size_t slash = whole.find('/', start);
        if (slash == std::string::npos) slash = whole.size();
        std::string part = whole.substr(start, slash - start);
        if (part == "..") {
            // A ".." with nothing left to pop climbs above the root. The empty result is then not
            // in paths_, so resolveLink reports the link.
            if (parts.empty()) return "";
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

// Lowercases byte by byte: "DrawImage" gives "drawimage". The cast through unsigned char keeps
// tolower defined for bytes above 127. The same function makes the section ids, the ids collected
// for link checks and the targets of code links, so they always agree.
std::string entryAnchor(const std::string& name) {
    std::string anchor;
    for (char c : name) anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return anchor;
}

// Takes the first heading of any level among the top-level blocks. An empty result becomes the
// page's title.
std::string firstHeading(const std::string& text) {
    for (const markdown::Block& b : markdown::parse(text))
        if (b.kind == markdown::Block::Heading) return markdown::plainText(b.text);
    return "";
}

// Recurses into each item's blocks, so headings nested inside them also count as link targets.
void collectHeadingIds(const std::vector<markdown::Block>& blocks, std::set<std::string>& ids) {
    for (const markdown::Block& b : blocks) {
        if (b.kind == markdown::Block::Heading) ids.insert(markdown::anchorOf(b.text));
        for (const auto& item : b.items) collectHeadingIds(item, ids);
    }
}

// Builds a double-quoted JavaScript literal. A quote or a backslash gets a backslash before it, so
// a"b becomes "a\"b". A newline becomes \n.
std::string jsString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '<') {
            out += "\\u003c";  // keeps "</script>" out of the file
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// One record of search-index.js, written as t, k, s, d and u. kind is "page", "section", "topic"
// or "command", and search.js orders ties in the reverse of that list. url is relative to the
// site's root.
struct SearchItem {
    std::string title, kind, signature, description, url;
};

// Holds references to the caller's documents, reference and problems, so these must outlive run().
// paths_, ids_ and entryPages_ are filled before any page is rendered, and the link callbacks read
// them.
class Writer {
public:
    Writer(const std::vector<Document>& documents, const reference::Reference& reference, const std::string& folder,
           std::vector<reference::Problem>& problems)
        : documents_(documents), reference_(reference), folder_(folder), problems_(problems) {}

    void run() {
        // All paths are known before anything renders, so navigation and resolveLink can tell
        // whether a document exists.
        for (const Document& d : documents_) paths_.insert(d.path);
        for (const Document& d : documents_) collectIds(d);
        // Maps each command name, exactly as written, to "reference/" + the page's file. When a
        // name appears on two pages, the later page wins.
        for (const reference::Page& page : reference_.pages)
            for (const reference::Topic& topic : page.topics)
                for (const reference::Entry& entry : topic.entries)
                    entryPages_[entry.name] = referenceFolder + page.file;
        for (const Document& d : documents_) {
            const reference::Page* page = referencePage(d.path);
            std::string content = page ? referenceContent(*page, d.path) : documentContent(d);
            // Only the reference's own index gets the listing of every page and command appended.
            if (d.path == std::string(referenceFolder) + "index.md") content += referenceListing();
            std::string title = page ? page->title : firstHeading(d.text);
            writeFile(htmlPath(d.path), layout(d.path, title, content));
        }
        // The assets are fixed texts. The index comes last because collecting ids and rendering
        // the reference pages both filled search_.
        writeFile("style.css", styleSheet);
        writeFile("search.js", searchScript);
        writeFile("search-index.js", searchIndex());
    }

private:
    // sizeof referenceFolder - 1 is the prefix length without the terminating NUL, so
    // "reference/images.md" is matched against the page whose file is "images.md". A document
    // under reference/ with no matching page gets null and renders as ordinary Markdown.
    const reference::Page* referencePage(const std::string& path) const {
        if (path.rfind(referenceFolder, 0) != 0) return nullptr;
        std::string file = path.substr(sizeof referenceFolder - 1);
        for (const reference::Page& page : reference_.pages)
            if (page.file == file) return &page;
        return nullptr;
    }

    // ids_[d.path] makes an entry even for a document without headings. On reference pages the ids
    // are the ones referenceContent will emit: headings in the intro and topic bodies, each titled
    // topic's anchor and each entry's lowercased name. Those pages add no search items here,
    // because rendering adds them. Other documents add a "page" item for each level-1 heading.
    // They add a "section" item for each level-2 heading, described by the document's first
    // heading.
    void collectIds(const Document& d) {
        std::set<std::string>& ids = ids_[d.path];
        if (const reference::Page* page = referencePage(d.path)) {
            collectHeadingIds(markdown::parse(page->intro), ids);
            for (const reference::Topic& topic : page->topics) {
                if (!topic.title.empty()) ids.insert(markdown::anchorOf(topic.title));
                collectHeadingIds(markdown::parse(topic.body), ids);
                for (const reference::Entry& entry : topic.entries) ids.insert(entryAnchor(entry.name));
            }
            return;
        }
        std::vector<markdown::Block> blocks = markdown::parse(d.text);
        collectHeadingIds(blocks, ids);
        for (const markdown::Block& b : blocks) {
            if (b.kind != markdown::Block::Heading) continue;
            if (b.level == 1) search_.push_back({markdown::plainText(b.text), "page", "", "", htmlPath(d.path)});
            else if (b.level == 2)
                search_.push_back({markdown::plainText(b.text), "section", "", firstHeading(d.text),
                                   htmlPath(d.path) + "#" + markdown::anchorOf(b.text)});
        }
    }

    // Both callbacks capture this and the page path by value, and they read the maps filled in the
    // first pass. They are only valid while the Writer lives.
    markdown::Links linksFor(const std::string& page) {
        markdown::Links links;
        links.link = [this, page](const std::string& target) { return resolveLink(page, target); };
        // `DrawImage`, `MilliSecs()` and `Mid$` all name an entry.
        links.codeLink = [this, page](const std::string& code) {
            // Strips a trailing "()", then one trailing $, # or %: "MilliSecs()" gives
            // "MilliSecs", "Mid$" gives "Mid" and "Str$()" gives "Str". The lookup is
            // case-sensitive, and an unknown name yields an empty string. From "guide/a.md",
            // `DrawImage` on images.md gives "../reference/images.html#drawimage".
            std::string name = code;
            if (name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0) name.resize(name.size() - 2);
            if (!name.empty() && (name.back() == '$' || name.back() == '#' || name.back() == '%')) name.pop_back();
            auto found = entryPages_.find(name);
            if (found == entryPages_.end()) return std::string();
            return relativeTo(page, htmlPath(found->second)) + "#" + entryAnchor(name);
        };
        return links;
    }

    // A page's address as seen from another page.
    std::string relativeTo(const std::string& from, const std::string& to) const { return rootOf(from) + to; }

    std::string resolveLink(const std::string& page, const std::string& target) {
        // Addresses with "://" or starting with "mailto:" pass through unchecked.
        if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) return target;
        size_t hash = target.find('#');
        std::string file = target.substr(0, hash);
        std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
        // An empty file part, as in "#setup", points into the same page. Otherwise the file is
        // taken relative to the page's folder: from "guide/a.md",
        // "../reference/images.md#drawimage" resolves to "reference/images.md".
        std::string resolved = file.empty() ? page : joinPath(folderOf(page), file);
        bool isPage = resolved.size() > 3 && resolved.compare(resolved.size() - 3, 3, ".md") == 0;
        if (!isPage || !paths_.count(resolved)) {
            problems_.push_back({page, 0, "the link '" + target + "' leads to no page of the documentation"});
            return target;
        }
        // An unknown anchor on a known page is reported, but the link is still converted.
        if (!anchor.empty() && !ids_[resolved].count(anchor))
            problems_.push_back({page, 0, "the link '" + target + "' names no heading or entry of " + resolved});
        // A same-page link keeps just "#anchor". Others become relative .html addresses, for
        // example "../reference/images.html#drawimage".
        return (file.empty() ? "" : relativeTo(page, htmlPath(resolved))) + (anchor.empty() ? "" : "#" + anchor);
    }

    std::string documentContent(const Document& d) { return markdown::toHtml(markdown::parse(d.text), linksFor(d.path)); }

    // Builds the h1 from the page's title, then the intro. It then fills two strings: body, with
    // each topic's h2, prose and entry sections, and contents, with one list item per titled topic
    // followed by links to its entries. It returns heading, intro, contents and body, in that
    // order. Each entry's section id is its lowercased name, which is the anchor collectIds
    // recorded and codeLink targets. Topic and command search items are added as they are
    // rendered.
    std::string referenceContent(const reference::Page& page, const std::string& path) {
        markdown::Links links = linksFor(path);
        std::string html = "<h1>" + markdown::escapeHtml(page.title) + "</h1>\n" + markdown::toHtml(markdown::parse(page.intro), links);
        std::string contents, body;
        for (const reference::Topic& topic : page.topics) {
            if (!topic.title.empty()) {
                std::string anchor = markdown::anchorOf(topic.title);
                body += "<h2 id=\"" + anchor + "\">" + markdown::inlineHtml(topic.title, links) + "</h2>\n";
                contents += "<li><a href=\"#" + anchor + "\">" + markdown::inlineHtml(topic.title, links) + "</a>";
                search_.push_back({markdown::plainText(topic.title), "topic", "", page.title, htmlPath(path) + "#" + anchor});
            }
            body += markdown::toHtml(markdown::parse(topic.body), links);
            std::string names;
            for (const reference::Entry& entry : topic.entries) {
                std::string anchor = entryAnchor(entry.name);
                body += "<section class=\"entry\" id=\"" + anchor + "\">\n<h3><a href=\"#" + anchor + "\">" +
                        markdown::escapeHtml(entry.name) + "</a></h3>\n<pre class=\"signature\"><code>" +
                        markdown::escapeHtml(entry.signature) + "</code></pre>\n" +
                        markdown::toHtml(markdown::parse(entry.body), links) + "</section>\n";
                names += (names.empty() ? "" : ", ") + std::string("<a href=\"#") + anchor + "\">" + markdown::escapeHtml(entry.name) + "</a>";
                search_.push_back({entry.name, "command", entry.signature, entry.summary, htmlPath(path) + "#" + anchor});
            }
            // Closes the item opened for a titled topic, adding ": " and its entry links when
            // there are any. An untitled topic's entries become an item of their own. An untitled
            // topic with no entries adds nothing.
            if (!topic.title.empty()) contents += names.empty() ? "</li>\n" : ": " + names + "</li>\n";
            else if (!names.empty()) contents += "<li>" + names + "</li>\n";
        }
        return html + "<nav class=\"contents\"><ul>\n" + contents + "</ul></nav>\n" + body;
    }

    // Every page of the reference with its commands, under the reference's own index.
    std::string referenceListing() {
        std::string html = "<h2 id=\"all-commands\">All commands by page</h2>\n";
        for (const reference::Page& page : reference_.pages) {
            // The link is the page's file name alone, such as "images.html". This resolves because
            // the listing only goes onto reference/index.md, which sits in the same folder.
            std::string href = htmlPath(page.file);
            std::string modules;
            for (const std::string& m : page.modules) modules += (modules.empty() ? "" : ", ") + m;
            html += "<h3><a href=\"" + href + "\">" + markdown::escapeHtml(page.title) + "</a> <span class=\"module\">(" +
                    markdown::escapeHtml(modules) + ")</span></h3>\n<p class=\"commands\">";
            bool first = true;
            for (const reference::Topic& topic : page.topics)
                for (const reference::Entry& entry : topic.entries) {
                    html += std::string(first ? "" : ", ") + "<a href=\"" + href + "#" + entryAnchor(entry.name) + "\">" +
                            markdown::escapeHtml(entry.name) + "</a>";
                    first = false;
                }
            html += "</p>\n";
        }
        return html;
    }

    // Three fixed links. Each appears only when its document is among the inputs, so a site
    // without guide/index.md has no "Guide" link.
    std::string navigation(const std::string& page) const {
        struct Item {
            const char* path;
            const char* label;
        } items[] = {{"guide/index.md", "Guide"}, {"language.md", "Language"}, {"reference/index.md", "Reference"}};
        std::string nav;
        for (const Item& item : items)
            if (paths_.count(item.path))
                nav += "<a href=\"" + relativeTo(page, htmlPath(item.path)) + "\">" + item.label + "</a>\n";
        return nav;
    }

    std::string layout(const std::string& page, const std::string& title, const std::string& content) const {
        // The root prefix makes the style sheet, the scripts and the home link work at any folder
        // depth. data-root is what search.js adds before each result's URL. search-index.js loads
        // before search.js, which reads VORN_SEARCH as soon as it runs.
        std::string root = rootOf(page);
        return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
               markdown::escapeHtml(title) + " - Vorn Basic</title>\n<link rel=\"stylesheet\" href=\"" + root +
               "style.css\">\n</head>\n<body data-root=\"" + root + "\">\n<header>\n<a class=\"home\" href=\"" + root +
               "index.html\">Vorn Basic</a>\n<nav>\n" + navigation(page) +
               "</nav>\n<div class=\"search\">\n<input id=\"search\" type=\"search\" placeholder=\"Search commands and "
               "topics\" autocomplete=\"off\" aria-label=\"Search\">\n<ul id=\"results\"></ul>\n</div>\n</header>\n<main>\n" +
               content + "</main>\n<script src=\"" + root + "search-index.js\"></script>\n<script src=\"" + root +
               "search.js\"></script>\n</body>\n</html>\n";
    }

    std::string searchIndex() const {
        std::string js = "var VORN_SEARCH = [\n";
        for (const SearchItem& item : search_)
            js += "{t:" + jsString(item.title) + ",k:" + jsString(item.kind) + ",s:" + jsString(item.signature) +
                  ",d:" + jsString(item.description) + ",u:" + jsString(item.url) + "},\n";
        return js + "];\n";
    }

    // create_directories makes any folders the path needs, such as "reference/". A failed open or
    // write becomes a problem on the site-relative path, and the remaining files are still
    // written.
    void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::path target = std::filesystem::path(folder_) / path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) problems_.push_back({path, 0, "cannot write " + target.string()});
    }

    const std::vector<Document>& documents_;
    const reference::Reference& reference_;
    std::string folder_;
    std::vector<reference::Problem>& problems_;
    std::set<std::string> paths_;
    std::map<std::string, std::set<std::string>> ids_;
    std::map<std::string, std::string> entryPages_;  // command name -> its page's path
    std::vector<SearchItem> search_;
};

}  // namespace

void write(const std::vector<Document>& documents, const reference::Reference& reference, const std::string& folder,
           std::vector<reference::Problem>& problems) {
    // A temporary Writer, so its maps and search items last for exactly one write.
    Writer(documents, reference, folder, problems).run();
}

}  // namespace site
