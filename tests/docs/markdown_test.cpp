// The Markdown reader behind the site and `vorn help`: the block forms the documentation uses, and inline
// code, links and emphasis in HTML and in plain text.
#include <gtest/gtest.h>

#include "tools/reference/markdown.h"

namespace {

TEST(Markdown, ReadsTheBlocksTheDocumentationUses) {
    std::vector<markdown::Block> blocks = markdown::parse(
        "# Title\n"
        "\n"
        "A paragraph\nover two lines.\n"
        "\n"
        "- one\n"
        "  continued\n"
        "  - nested\n"
        "- two\n"
        "\n"
        "1. first\n"
        "2. second\n"
        "\n"
        "| a | b |\n"
        "|---|---|\n"
        "| `x\\|y` | \\` |\n"
        "\n"
        "```vorn\n"
        "# not a heading\n"
        "```\n");
    // Six top-level blocks: heading, paragraph, bullet list, ordered list, table and code block;
    // the nested list belongs to the first item and is not counted here.
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0].kind, markdown::Block::Heading);
    // The lines of a paragraph are joined by one space.
    EXPECT_EQ(blocks[1].text, "A paragraph over two lines.");
    ASSERT_EQ(blocks[2].kind, markdown::Block::List);
    ASSERT_EQ(blocks[2].items.size(), 2u);
    // items[0] is the first item's block sequence: its indented continuation joins its paragraph,
    // and the nested list follows as the item's second block.
    EXPECT_EQ(blocks[2].items[0][0].text, "one continued");
    EXPECT_EQ(blocks[2].items[0][1].kind, markdown::Block::List);
    EXPECT_TRUE(blocks[3].ordered);
    ASSERT_EQ(blocks[4].rows.size(), 2u);
    // An escaped pipe inside a cell does not split the cell and loses its backslash, while the
    // escaped backtick in the next cell keeps its backslash for later inline handling.
    EXPECT_EQ(blocks[4].rows[1][0], "`x|y`");
    EXPECT_EQ(blocks[4].rows[1][1], "\\`");
    EXPECT_EQ(blocks[5].info, "vorn");
    // Inside a fence the '#' line is code, not a heading, and the text keeps its final newline.
    EXPECT_EQ(blocks[5].text, "# not a heading\n");
    // The 1-based line of the opening fence: heading 1, paragraph 3–4, lists 6–12, table 14–16,
    // blank 17, fence 18.
    EXPECT_EQ(blocks[5].line, 18);
}

TEST(Markdown, InlineMarkupBecomesHtmlOrPlainText) {
    markdown::Links links;
    links.link = [](const std::string& target) { return target + "!"; };
    // An empty result means no link, so `x < 1` stays plain code while `Cls` is wrapped in a link.
    links.codeLink = [](const std::string& code) { return code == "Cls" ? std::string("#cls") : std::string(); };
    const std::string text = "Use `Cls` and `x < 1`, see [the **guide**](guide.md) \\*not em\\*";
    // The link target goes through links.link ("guide.md" becomes "guide.md!"), code content is
    // HTML-escaped, bold nests inside the link text, and escaped asterisks stay literal.
    EXPECT_EQ(markdown::inlineHtml(text, links),
              "Use <a href=\"#cls\"><code>Cls</code></a> and <code>x &lt; 1</code>, see "
              "<a href=\"guide.md!\">the <strong>guide</strong></a> *not em*");
    // Plain text drops every mark and link target and leaves '<' unescaped.
    EXPECT_EQ(markdown::plainText(text), "Use Cls and x < 1, see the guide *not em*");
    // Lowercased, with the comma and backticks dropped and spaces turned into hyphens.
    EXPECT_EQ(markdown::anchorOf("Flip, VWait and `timing`"), "flip-vwait-and-timing");
}

TEST(Markdown, PlainTextWrapsAndAlignsTables) {
    // With width 12, "aaa bbb ccc" fits in 11 characters but adding " ddd" would make 15, so it
    // wraps. Each column is as wide as its widest cell ("long key", 8) plus two spaces, and its
    // dashes span that width.
    std::string text = markdown::toText(markdown::parse("aaa bbb ccc ddd\n\n| k | v |\n|---|---|\n| long key | 1 |\n"), 12);
    EXPECT_EQ(text, "aaa bbb ccc\nddd\n\nk         v\n--------  -\nlong key  1\n");
}

}  // namespace
