// The documentation site as a reader sees it: opened from the file system in a real browser (headless
// chromium), its search finds commands and topics, and every link of every page leads to a page and an
// anchor that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "support/run_process.h"

namespace fs = std::filesystem;

namespace {

const fs::path site = VORN_DOCS_DIR;
const char browser[] = "/usr/bin/chromium";

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The page after its scripts ran, as the browser holds it.
std::string pageAsShown(const std::string& address) {
    ProcessResult result = runProcess({browser, "--headless", "--no-sandbox", "--disable-gpu",
                                       "--disable-background-networking", "--disable-component-update",
                                       "--disable-sync", "--no-first-run", "--user-data-dir=" + makeTempDir(),
                                       "--dump-dom", address});
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

struct Result {
    std::string href, title;
};

std::vector<Result> searchResults(const std::string& dom) {
    std::vector<Result> results;
    std::regex link("<a class=\"result\" href=\"([^\"]*)\">([^<]*)</a>");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), link); it != std::sregex_iterator(); ++it)
        results.push_back({(*it)[1], (*it)[2]});
    return results;
}

// The ids a page defines.
std::set<std::string> idsOf(const fs::path& page) {
    static std::map<fs::path, std::set<std::string>> cache;
    auto found = cache.find(page);
    if (found != cache.end()) return found->second;
    std::string html = readText(page);
    std::set<std::string> ids;
    std::regex id(" id=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it) ids.insert((*it)[1]);
    return cache[page] = ids;
}

// Empty when href, seen from page, leads to an existing file and anchor; else what is wrong.
std::string brokenLink(const fs::path& page, const std::string& href) {
    if (href.find("://") != std::string::npos || href.rfind("mailto:", 0) == 0) return "";
    size_t hash = href.find('#');
    std::string file = href.substr(0, hash);
    fs::path target = file.empty() ? page : (page.parent_path() / file).lexically_normal();
    if (!fs::is_regular_file(target)) return "no file " + target.string();
    if (hash != std::string::npos && !idsOf(target).count(href.substr(hash + 1))) return "no anchor in " + target.string();
    return "";
}

TEST(DocumentationSite, SearchFindsCommandsAndTopicsInABrowser) {
    ASSERT_TRUE(fs::exists(browser)) << "chromium is missing: run tools/setup.sh";
    // Searched from a page one folder down, so that the results' addresses must climb back to the root.
    fs::path page = site / "reference" / "audio.html";
    std::vector<Result> found = searchResults(pageAsShown("file://" + page.string() + "?q=key"));
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found[0].title, "KeyDown");  // commands before topics
    EXPECT_EQ(found[0].href, "../reference/input.html#keydown");
    EXPECT_EQ(found[1].title, "KeyHit");
    bool topic = false;
    for (const Result& r : found) {
        EXPECT_EQ(brokenLink(page, r.href), "") << r.href;
        topic |= r.title == "Key codes" && r.href == "../reference/input.html#key-codes";
    }
    EXPECT_TRUE(topic) << "the key code table is found too";
}

TEST(DocumentationSite, EveryLinkAndSearchEntryLeadsSomewhere) {
    size_t pages = 0, links = 0;
    std::regex href(" href=\"([^\"]*)\"");
    for (const auto& item : fs::recursive_directory_iterator(site)) {
        if (item.path().extension() != ".html") continue;
        ++pages;
        std::string html = readText(item.path());
        for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
            ++links;
            std::string problem = brokenLink(item.path(), (*it)[1]);
            EXPECT_EQ(problem, "") << item.path() << ": " << (*it)[1];
        }
    }
    std::string index = readText(site / "search-index.js");
    std::regex url("u:\"([^\"]*)\"");
    size_t entries = 0;
    for (auto it = std::sregex_iterator(index.begin(), index.end(), url); it != std::sregex_iterator(); ++it, ++entries)
        EXPECT_EQ(brokenLink(site / "index.html", (*it)[1]), "") << (*it)[1];
    EXPECT_GT(pages, 20u);
    EXPECT_GT(links, 1000u);
    EXPECT_GT(entries, 293u);
}

}  // namespace
