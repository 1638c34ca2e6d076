// The Markdown our documentation is written in, read into blocks that the site writer turns into HTML and
// `vorn help` into plain text: headings, paragraphs, fenced code, bullet and numbered lists (nested by
// indentation), pipe tables; inline code, bold, emphasis and links.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace markdown {

struct Block {
    enum Kind { Heading, Paragraph, Code, List, Table };
    Kind kind = Paragraph;
    int level = 0;                 // Heading: 1 to 6
    bool ordered = false;          // List
    std::string text;              // Heading, Paragraph: inline text; Code: the lines as written
    std::string info;              // Code: the word after the opening fence ("vorn")
    std::vector<std::vector<Block>> items;          // List: each item's blocks
    std::vector<std::vector<std::string>> rows;     // Table: the header row first, cells as inline text
    int line = 0;                  // where the block starts, counting from 1
};

std::vector<Block> parse(const std::string& text, int firstLine = 1);

// A heading's anchor: its text in lower case, letters and digits kept, runs of anything else made one '-'.
std::string anchorOf(const std::string& headingText);

// Inline text without its markup: code spans and emphasis lose their marks, links keep their text.
std::string plainText(const std::string& inlineText);

// Turns a link target or a code span into an address; empty when a code span is not to be linked.
struct Links {
    std::function<std::string(const std::string& target)> link;
    std::function<std::string(const std::string& code)> codeLink;
};

std::string toHtml(const std::vector<Block>& blocks, const Links& links);
std::string inlineHtml(const std::string& text, const Links& links);
std::string escapeHtml(const std::string& text);

// Plain text for a terminal: paragraphs wrapped to width, code indented, tables in aligned columns.
std::string toText(const std::vector<Block>& blocks, size_t width);

}  // namespace markdown
