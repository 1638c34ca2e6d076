// The reference check that guards the build: it finds a command without an entry, an entry without a
// command, a signature written differently from the registry's, and an entry missing one of its parts.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/reference/reference.h"

namespace {

// Four entries whose heading lines are 7, 19, 31 and 43, the numbers the expected messages carry.
// Cls is correct, Plot's signature lacks its second parameter, Flip has a "Returns:" paragraph
// instead of "Errors:", and Frobnicate has no command.
const char page[] =
    "# Tests\n"
    "\n"
    "Module: graphics\n"
    "\n"
    "## Drawing\n"
    "\n"
    "### Cls\n"
    "\n"
    "`Cls`\n"
    "\n"
    "Clears.\n"
    "\n"
    "Errors: none.\n"
    "\n"
    "```vorn\nCls\n```\n"
    "\n"
    "### Plot\n"
    "\n"
    "`Plot x`\n"
    "\n"
    "Plots.\n"
    "\n"
    "Errors: none.\n"
    "\n"
    "```vorn\nPlot 1, 2\n```\n"
    "\n"
    "### Flip\n"
    "\n"
    "`Flip [vwait = 1]`\n"
    "\n"
    "Flips.\n"
    "\n"
    "Returns: nothing, in fact.\n"
    "\n"
    "```vorn\nFlip\n```\n"
    "\n"
    "### Frobnicate\n"
    "\n"
    "`Frobnicate`\n"
    "\n"
    "Frobs.\n"
    "\n"
    "Errors: none.\n"
    "\n"
    "```vorn\nFrobnicate\n```\n";

std::vector<std::string> messages(const std::vector<reference::Problem>& problems) {
    std::vector<std::string> texts;
    for (const reference::Problem& p : problems) texts.push_back(p.text());
    return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(ReferenceCheck, FindsWhatDoesNotMatchTheRegistry) {
    std::vector<reference::Problem> problems;
    // Pages are given as (name, text) pairs with index.md listing them; loading reports only
    // problems of form, so of the four entries only Flip's missing "Errors:" paragraph shows up.
    reference::Reference ref = reference::load({{"index.md", "- [Tests](tests.md)\n"}, {"tests.md", page}}, problems);
    std::vector<std::string> form = messages(problems);
    EXPECT_EQ(form, std::vector<std::string>{"tests.md:31: Flip: no \"Errors:\" paragraph"});
    ASSERT_EQ(ref.pages.size(), 1u);
    // The lowercase name finds the entry headed "Cls".
    ASSERT_NE(ref.find("cls"), nullptr);
    EXPECT_EQ(ref.find("cls")->summary, "Clears.");

    std::vector<RegisteredCommand> commands = {
        {"graphics", "Cls"}, {"graphics", "Plot%x%y"}, {"graphics", "Flip%vwait=1"}, {"input", "FlushKeys"}};
    problems.clear();
    reference::check(ref, commands, problems);
    std::vector<std::string> found = messages(problems);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_TRUE(has(found, "tests.md:19: the signature of 'Plot' is written `Plot x, y`, not `Plot x`"));
    EXPECT_TRUE(has(found, "tests.md:31: 'Flip' returns nothing, yet has a \"Returns:\" paragraph"));
    EXPECT_TRUE(has(found, "tests.md:43: 'Frobnicate' is not a registered command"));
    EXPECT_TRUE(has(found, "index.md:0: 'FlushKeys' (input) has no entry: `FlushKeys`"));
}

TEST(ReferenceCheck, PagesMustBeListedAndFollowTheForm) {
    std::vector<reference::Problem> problems;
    // Checked with has rather than an exact list, since stray.md, lacking a title, may draw
    // further problems.
    reference::load({{"index.md", "- [Gone](gone.md)\n"}, {"stray.md", "No title\n"}}, problems);
    std::vector<std::string> found = messages(problems);
    EXPECT_TRUE(has(found, "index.md:0: lists 'gone.md', which does not exist"));
    EXPECT_TRUE(has(found, "stray.md:1: the page is not listed in index.md"));
}

TEST(ReferenceCheck, TheBuiltInReferenceMatchesTheRegistry) {
    std::vector<reference::Problem> problems;
    reference::check(reference::builtIn(), registeredCommands(), problems);
    for (const reference::Problem& p : problems) ADD_FAILURE() << p.text();
    // Beyond the check, the entry count must equal the registered command count.
    EXPECT_EQ(reference::builtIn().entries().size(), registeredCommands().size());
}

}  // namespace
