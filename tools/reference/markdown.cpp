/*
 * Parses a Markdown subset into a tree of Blocks, then renders that tree either as HTML or as
 * wrapped terminal text. parse splits the text into numbered lines, and parseLines classifies each
 * run of lines by its first line. For lists it recurses through parseList, so each list item
 * becomes its own vector of blocks. Inline markup stays as raw text inside the blocks;
 * renderInline interprets it later, writing HTML when given a Links table and plain text when
 * given null. toText and tableText share wrap and indentLines for layout, and list items are
 * rendered recursively at a narrower width.
 */
#include "tools/reference/markdown.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace markdown {

namespace {

// ---------------------------------------------------------------------------------------------------------
// Blocks

struct Line {
    // The line without its newline; inside a list item, with the item's content indentation
    // already removed.
    std::string text;
    // The line's number in the text given to parse, counted from its firstLine, so blocks parsed
    // from item slices still report where they sit.
    int number;
};

// Counts only leading spaces; a tab stops the count, so a tab-indented line reads as unindented.
size_t indentOf(const std::string& s) {
    size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    return n;
}

// Space, tab and carriage return count as blank; an empty string is blank.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

// Strips the same characters isBlank ignores, and returns empty for an all-blank string.
std::string trim(const std::string& s) {
    size_t start = s.find_first_not_of(" \t\r");
    if (start == std::string::npos) return {};
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(start, end - start + 1);
}

// Example: '  - x' gives indent 2 and content 4.
struct Marker {
    size_t indent = 0;
    size_t content = 0;  // column where the item's text starts
    bool ordered = false;
};

// Fills marker on success, though indent is written even when false is returned. Example: '12.
// step' scans digits to column 2, sees '. ' there, and sets content to 4 with ordered true.
bool listMarker(const std::string& s, Marker& marker) {
    size_t i = indentOf(s);
    marker.indent = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '*' || s[i] == '+')) {
        if (i + 1 < s.size() && s[i + 1] == ' ') {
            marker.ordered = false;
            marker.content = i + 2;
            return true;
        }
        // A bullet character without a following space, as in '*bold*', is plain text, and it
        // cannot also start a number.
        return false;
    }
    size_t digits = i;
    while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
    if (digits > i && digits + 1 < s.size() && s[digits] == '.' && s[digits + 1] == ' ') {
        marker.ordered = true;
        marker.content = digits + 2;
        return true;
    }
    return false;
}

// Any line whose trimmed text begins with three backticks opens or closes a fence, whatever its
// indentation or the text after it; a closing fence needs no matching length.
bool isFence(const std::string& s) { return trim(s).rfind("```", 0) == 0; }

// Returns 1 to 6 for a run of '#' followed by a space, and 0 otherwise. '#' alone, '####### x',
// '#x' and lines indented four or more spaces are not headings.
int headingLevel(const std::string& s) {
    std::string t = trim(s);
    int level = 0;
    while (level < static_cast<int>(t.size()) && t[level] == '#') ++level;
    if (level == 0 || level > 6 || level >= static_cast<int>(t.size()) || t[level] != ' ') return 0;
    return indentOf(s) < 4 ? level : 0;
}

// A delimiter row such as '|---|:-:|': after trimming it starts with '|', has at least three
// characters, contains only pipes, dashes, colons and spaces, and holds at least one dash.
bool isTableRule(const std::string& s) {
    std::string t = trim(s);
    return t.size() >= 3 && t[0] == '|' && t.find_first_not_of("|-: ") == std::string::npos && t.find('-') != std::string::npos;
}

// A table needs a line starting with '|' followed directly, before end, by a delimiter row; a lone
// pipe line stays a paragraph.
bool tableStarts(const std::vector<Line>& lines, size_t i, size_t end) {
    return i + 1 < end && trim(lines[i].text).rfind('|', 0) == 0 && isTableRule(lines[i + 1].text);
}

// Splits "| a | `b|c` | d \| e |" into its cells; pipes inside code spans or escaped stay in the cell.
std::vector<std::string> tableCells(const std::string& line) {
    std::string t = trim(line);
    if (!t.empty() && t[0] == '|') t.erase(0, 1);
    // The trailing pipe is dropped unless it is escaped, so '| a \|' keeps 'a \|' as its one cell.
    if (!t.empty() && t.back() == '|' && (t.size() < 2 || t[t.size() - 2] != '\\')) t.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    bool inCode = false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        // Outside code the backslash stays with the pipe, so inline rendering later removes it as
        // an escape.
        if (c == '\\' && i + 1 < t.size() && t[i + 1] == '|') {
            cell += inCode ? "|" : "\\|";  // inside code the escape only keeps the pipe in its cell
            ++i;
        } else if (c == '\\' && i + 1 < t.size() && !inCode) {
            cell += t.substr(i, 2);  // an escaped backtick opens no code span
            ++i;
        } else if (c == '`') {
            inCode = !inCode;
            cell += c;
        } else if (c == '|' && !inCode) {
            cells.push_back(trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The text after the last separator becomes the final cell. So '| a | b |' gives two cells,
    // and a row of just '|' gives one empty cell.
    cells.push_back(trim(cell));
    return cells;
}

// Decides where a paragraph or an unindented list continuation stops: at a fence, heading, list
// marker or table start. Callers test for blank lines separately.
bool startsOtherBlock(const std::vector<Line>& lines, size_t i, size_t end) {
    Marker marker;
    const std::string& s = lines[i].text;
    return isFence(s) || headingLevel(s) || listMarker(s, marker) || tableStarts(lines, i, end);
}

// Declared ahead because parseList parses each item's lines with it, while it in turn calls
// parseList.
std::vector<Block> parseLines(const std::vector<Line>& lines, size_t begin, size_t end);

// Consumes consecutive items whose markers share the first item's indent and kind, and returns the
// index just after the list. Each item's lines are parsed recursively, so nested lists and fences
// inside an item become that item's blocks.
size_t parseList(const std::vector<Line>& lines, size_t i, size_t end, Block& list) {
    Marker first;
    listMarker(lines[i].text, first);
    list.kind = Block::List;
    list.ordered = first.ordered;
    list.line = lines[i].number;
    while (i < end) {
        Marker marker;
        if (!listMarker(lines[i].text, marker) || marker.ordered != first.ordered || marker.indent != first.indent) break;
        size_t column = marker.content;
        // The item's first line starts after its marker: '- foo' gives 'foo', and column 2 is the
        // indent later lines must reach to belong to the item.
        std::vector<Line> item{{lines[i].text.substr(column), lines[i].number}};
        ++i;
        while (i < end) {
            const std::string& s = lines[i].text;
            // A blank line belongs to the item only when the next non-blank line reaches the
            // content column. It is kept as an empty line so the item's inner parse still sees a
            // paragraph break.
            if (isBlank(s)) {
                size_t next = i;
                while (next < end && isBlank(lines[next].text)) ++next;
                if (next < end && indentOf(lines[next].text) >= column) {
                    item.push_back({"", lines[i].number});
                    ++i;
                    continue;
                }
                break;
            }
            // Lines indented to the content column, nested list markers included, become item
            // content with that indent removed. For example, '    - b' under '  - a' (column 4)
            // becomes '- b'.
            if (indentOf(s) >= column) {
                item.push_back({s.substr(column), lines[i].number});
                ++i;
                continue;
            }
            // After a blank line, or where a new block begins, an under-indented line ends the
            // item.
            if (startsOtherBlock(lines, i, end) || isBlank(item.back().text)) break;
            item.push_back({trim(s), lines[i].number});  // a paragraph continued without indentation
            ++i;
        }
        list.items.push_back(parseLines(item, 0, item.size()));
        // Blank lines between items are skipped only when the next marker matches this list.
        // Otherwise i stays before those blanks and the caller skips them.
        size_t next = i;
        while (next < end && isBlank(lines[next].text)) ++next;
        Marker following;
        if (next < end && listMarker(lines[next].text, following) && following.indent == first.indent &&
            following.ordered == first.ordered) {
            i = next;
            continue;
        }
        break;
    }
    return i;
}

// Walks the lines in [begin, end) and picks a block by its first line, testing in order for a
// fence, heading, table, list and paragraph. Each branch advances i past what it consumed, and
// blank lines between blocks are dropped.
std::vector<Block> parseLines(const std::vector<Line>& lines, size_t begin, size_t end) {
    std::vector<Block> blocks;
    size_t i = begin;
    while (i < end) {
        const std::string& s = lines[i].text;
        if (isBlank(s)) {
            ++i;
            continue;
        }
        Block block;
        block.line = lines[i].number;
        if (isFence(s)) {
            size_t fenceIndent = indentOf(s);
            block.kind = Block::Code;
            // The info string is whatever follows the backticks, trimmed, so '``` vorn' gives
            // 'vorn'.
            block.info = trim(trim(s).substr(3));
            ++i;
            std::string code;
            // An unclosed fence runs to end, taking all remaining lines as code.
            while (i < end && !isFence(lines[i].text)) {
                const std::string& c = lines[i].text;
                // Each code line loses at most the fence's own indentation. With a fence at 2
                // spaces, a line at 6 keeps 4.
                code += c.substr(std::min(fenceIndent, indentOf(c))) + "\n";
                ++i;
            }
            if (i < end) ++i;  // the closing fence
            block.text = code;
        } else if (int level = headingLevel(s)) {
            block.kind = Block::Heading;
            block.level = level;
            // Drops the '#' run and the spaces around the title, so '## Title' gives 'Title'.
            block.text = trim(trim(s).substr(static_cast<size_t>(level)));
            ++i;
        } else if (tableStarts(lines, i, end)) {
            block.kind = Block::Table;
            block.rows.push_back(tableCells(s));
            // Skips the header and delimiter rows, so alignment colons are not kept; rows then
            // continue while lines start with '|'.
            i += 2;
            while (i < end && trim(lines[i].text).rfind('|', 0) == 0) block.rows.push_back(tableCells(lines[i++].text));
        } else if (Marker marker; listMarker(s, marker)) {
            // parseList sets the block's kind, ordering, line and items, and returns where parsing
            // resumes.
            i = parseList(lines, i, end, block);
        } else {
            block.kind = Block::Paragraph;
            std::string text = trim(s);
            ++i;
            while (i < end && !isBlank(lines[i].text) && !startsOtherBlock(lines, i, end)) text += " " + trim(lines[i++].text);
            block.text = text;
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// ---------------------------------------------------------------------------------------------------------
// Inline text

// The end of the code span opened by the backtick run at i, or npos; content receives what it holds.
size_t codeSpan(const std::string& text, size_t i, std::string& content) {
    size_t run = 0;
    while (i + run < text.size() && text[i + run] == '`') ++run;
    std::string fence(run, '`');
    size_t close = text.find(fence, i + run);
    // A backtick run closes the span only if its length matches the opening run exactly; longer
    // runs are passed over. So '`a``b`' yields 'a``b'.
    while (close != std::string::npos && close + run < text.size() && text[close + run] == '`')
        close = text.find(fence, close + run + 1);
    if (close == std::string::npos) return std::string::npos;
    content = text.substr(i + run, close - i - run);
    // One space is stripped from each side when both are present, so '`` `x` ``' yields '`x`'.
    if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ') content = content.substr(1, content.size() - 2);
    return close + run;
}

// "[text](target)" at i: the end, or npos.
size_t linkAt(const std::string& text, size_t i, std::string& label, std::string& target) {
    int depth = 0;
    size_t close = std::string::npos;
    // Brackets are matched by depth starting from i. Code spans are jumped over so a ']' inside
    // backticks does not close the label, and an unclosed code span ends the search.
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] == '`') {
            std::string ignored;
            size_t end = codeSpan(text, j, ignored);
            if (end == std::string::npos) break;
            j = end - 1;
        } else if (text[j] == '[') {
            ++depth;
        } else if (text[j] == ']' && --depth == 0) {
            close = j;
            break;
        }
    }
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != '(') return std::string::npos;
    // The target runs to the first ')' after the '('.
    size_t end = text.find(')', close + 2);
    if (end == std::string::npos) return std::string::npos;
    // Example: '[a [b]](x.md)' at 0 gives label 'a [b]', target 'x.md' and end 13.
    label = text.substr(i + 1, close - i - 1);
    target = text.substr(close + 2, end - close - 2);
    return end + 1;
}

bool isPunctuation(char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; }

// Walks inline text once for both outputs: html when links is given, else plain text.
std::string renderInline(const std::string& text, const Links* links) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        std::string content, label, target;
        // A backslash escapes only punctuation, so '\*' prints '*' while '\a' keeps both
        // characters.
        if (c == '\\' && i + 1 < text.size() && isPunctuation(text[i + 1])) {
            std::string one(1, text[i + 1]);
            out += links ? escapeHtml(one) : one;
            i += 2;
        } else if (c == '`') {
            size_t end = codeSpan(text, i, content);
            // An unmatched backtick run is copied whole, so none of its backticks opens a span
            // later.
            if (end == std::string::npos) {
                size_t run = 0;
                while (i + run < text.size() && text[i + run] == '`') ++run;
                out += text.substr(i, run);
                i += run;
                continue;
            }
            if (!links) {
                out += content;
            } else {
                // codeLink decides per span whether code becomes a link; an empty result, or no
                // codeLink at all, leaves a plain code element.
                std::string href = links->codeLink ? links->codeLink(content) : "";
                std::string code = "<code>" + escapeHtml(content) + "</code>";
                out += href.empty() ? code : "<a href=\"" + escapeHtml(href) + "\">" + code + "</a>";
            }
            i = end;
        } else if (c == '[' && linkAt(text, i, label, target) != std::string::npos) {
            size_t end = linkAt(text, i, label, target);
            if (!links) {
                out += renderInline(label, nullptr);
            } else {
                std::string href = links->link ? links->link(target) : target;
                out += "<a href=\"" + escapeHtml(href) + "\">" + renderInline(label, links) + "</a>";
            }
            i = end;
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] == '*' && text.find("**", i + 2) != std::string::npos) {
            size_t end = text.find("**", i + 2);
            std::string inner = renderInline(text.substr(i + 2, end - i - 2), links);
            out += links ? "<strong>" + inner + "</strong>" : inner;
            i = end + 2;
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] != ' ' && text.find('*', i + 1) != std::string::npos) {
            size_t end = text.find('*', i + 1);
            std::string inner = renderInline(text.substr(i + 1, end - i - 1), links);
            out += links ? "<em>" + inner + "</em>" : inner;
            i = end + 1;
        } else {
            std::string one(1, c);
            out += links ? escapeHtml(one) : one;
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Plain text

std::string wrap(const std::string& text, size_t width, const std::string& firstPrefix, const std::string& prefix) {
    std::istringstream words(text);
    std::string word, out, line = firstPrefix;
    bool empty = true;
    while (words >> word) {
        if (!empty && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = prefix;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    return out + line + "\n";
}

// Prefixes the first line with first and later lines with rest. Empty lines get no prefix, so they
// carry no trailing spaces. Text without a final newline still ends with one, and an empty string
// gives an empty result.
std::string indentLines(const std::string& text, const std::string& first, const std::string& rest) {
    std::string out;
    size_t start = 0;
    bool isFirst = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        out += (line.empty() ? "" : (isFirst ? first : rest) + line) + "\n";
        isFirst = false;
        start = end + 1;
    }
    return out;
}

// Cells are reduced to plain text, short rows are padded with empty cells, and each column is
// sized to its widest cell.
std::string tableText(const Block& table, size_t width) {
    std::vector<std::vector<std::string>> rows;
    size_t columns = 0;
    for (const auto& row : table.rows) {
        std::vector<std::string> cells;
        for (const std::string& cell : row) cells.push_back(plainText(cell));
        columns = std::max(columns, cells.size());
        rows.push_back(cells);
    }
    std::vector<size_t> widths(columns, 0);
    for (auto& row : rows) {
        row.resize(columns);
        for (size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    size_t total = 0;
    for (size_t w : widths) total += w + 2;
    std::string out;
    // Columns are separated by two spaces, and total counts two for every column including the
    // last, hence the +2. Example: widths 3 and 5 give total 12, which fits width 10.
    if (total <= width + 2) {
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string line;
            for (size_t c = 0; c < columns; ++c)
                line += c + 1 < columns ? rows[r][c] + std::string(widths[c] - rows[r][c].size() + 2, ' ') : rows[r][c];
            out += line + "\n";
            if (r == 0) {
                std::string rule;
                for (size_t c = 0; c < columns; ++c) rule += std::string(widths[c], '-') + (c + 1 < columns ? "  " : "");
                out += rule + "\n";
            }
        }
        return out;
    }
    // Too wide for the terminal: one row after another, each cell named by its column.
    for (size_t r = 1; r < rows.size(); ++r) {
        // Row 0 supplies the column names. Each record starts with its first cell, and the other
        // non-empty cells follow as 'name: value', indented by two spaces.
        out += wrap(rows[r][0], width, "", "  ");
        for (size_t c = 1; c < columns; ++c)
            if (!rows[r][c].empty()) out += wrap(rows[0][c] + ": " + rows[r][c], width, "  ", "    ");
    }
    return out;
}

}  // namespace

// Splits on '\n', drops a trailing '\r', and numbers lines from firstLine, so a section's blocks
// report lines of the whole file. A trailing newline yields a final empty line, which parseLines
// skips as blank.
std::vector<Block> parse(const std::string& text, int firstLine) {
    std::vector<Line> lines;
    size_t start = 0;
    int number = firstLine;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back({line, number++});
        if (end == text.size()) break;
        start = end + 1;
    }
    return parseLines(lines, 0, lines.size());
}

std::string anchorOf(const std::string& headingText) {
    // Example: 'Files & `open`' reads as 'Files & open' and gives 'files-open'. A '-' is only
    // added after some kept character, so leading separators vanish.
    std::string plain = plainText(headingText), anchor;
    for (char c : plain) {
        if (std::isalnum(static_cast<unsigned char>(c))) anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!anchor.empty() && anchor.back() != '-') anchor += '-';
    }
    while (!anchor.empty() && anchor.back() == '-') anchor.pop_back();
    return anchor;
}

std::string plainText(const std::string& inlineText) { return renderInline(inlineText, nullptr); }

// Escapes &, <, > and ", which covers element text and the double-quoted attributes this file
// writes; single quotes pass through unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string inlineHtml(const std::string& text, const Links& links) { return renderInline(text, &links); }

std::string toHtml(const std::vector<Block>& blocks, const Links& links) {
    std::string out;
    for (const Block& b : blocks) {
        switch (b.kind) {
        case Block::Heading: {
            std::string level = std::to_string(b.level);
            // The id comes from anchorOf, so links within a page can point at the heading.
            out += "<h" + level + " id=\"" + anchorOf(b.text) + "\">" + inlineHtml(b.text, links) + "</h" + level + ">\n";
            break;
        }
        case Block::Paragraph: out += "<p>" + inlineHtml(b.text, links) + "</p>\n"; break;
        case Block::Code:
            out += "<pre><code" + (b.info.empty() ? std::string() : " class=\"language-" + escapeHtml(b.info) + "\"") + ">" +
                   escapeHtml(b.text) + "</code></pre>\n";
            break;
        case Block::List: {
            out += b.ordered ? "<ol>\n" : "<ul>\n";
            for (const auto& item : b.items) {
                // An item holding exactly one paragraph is written inline in li without p; any
                // other item renders all its blocks, nested lists included.
                bool tight = item.size() == 1 && item[0].kind == Block::Paragraph;
                out += "<li>" + (tight ? inlineHtml(item[0].text, links) : toHtml(item, links)) + "</li>\n";
            }
            out += b.ordered ? "</ol>\n" : "</ul>\n";
            break;
        }
        case Block::Table: {
            out += "<table>\n";
            for (size_t r = 0; r < b.rows.size(); ++r) {
                // The first row is the header, placed in thead with th cells; every later row goes
                // in the tbody that is opened right after the header.
                const char* cell = r == 0 ? "th" : "td";
                out += r == 0 ? "<thead><tr>" : "<tr>";
                for (const std::string& text : b.rows[r])
                    out += std::string("<") + cell + ">" + inlineHtml(text, links) + "</" + cell + ">";
                out += r == 0 ? "</tr></thead>\n<tbody>\n" : "</tr>\n";
            }
            out += "</tbody></table>\n";
            break;
        }
        }
    }
    return out;
}

std::string toText(const std::vector<Block>& blocks, size_t width) {
    std::string out;
    for (const Block& b : blocks) {
        // Blocks are separated by one blank line.
        if (!out.empty()) out += "\n";
        switch (b.kind) {
        case Block::Heading: {
            std::string title = plainText(b.text);
            // A heading is underlined to the length of its plain text, with '=' for levels 1 and 2
            // and '-' for deeper levels.
            out += title + "\n" + std::string(title.size(), b.level <= 2 ? '=' : '-') + "\n";
            break;
        }
        case Block::Paragraph: out += wrap(plainText(b.text), width, "", ""); break;
        case Block::Code: out += indentLines(b.text, "    ", "    "); break;
        case Block::List: {
            // Ordered lists are numbered from 1, whatever numbers the source used.
            int number = 1;
            for (const auto& item : b.items) {
                std::string marker = b.ordered ? std::to_string(number++) + ". " : "- ";
                // Item content is laid out narrower by the marker plus two spaces. A '- ' marker
                // takes 4 columns, so width 80 leaves 76; widths too small for that are kept as
                // they are.
                std::string inner = toText(item, width > marker.size() + 2 ? width - marker.size() - 2 : width);
                // The marker goes before the item's first line, and later lines line up under its
                // text.
                out += indentLines(inner, "  " + marker, std::string(marker.size() + 2, ' '));
            }
            break;
        }
        case Block::Table: out += tableText(b, width); break;
        }
    }
    return out;
}

}  // namespace markdown
