// The VS Code extension's files: valid JSON that refers to files that exist, a grammar that colours every
// word of the language, and comments written as the language writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "compiler/compiler.h"

namespace {

using json = nlohmann::json;
// The extension's folder, fixed at build time by VORN_EDITOR_DIR. Every path the manifest names is
// checked relative to it.
const std::filesystem::path extension = VORN_EDITOR_DIR;

// Parsing with exceptions turned off gives a discarded value for a missing or malformed file
// instead of throwing. That is why each test asserts is_discarded() is false first.
json readJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    return json::parse(file, nullptr, false);
}

// Walks every object and array depth first and appends each string "match" value plus a newline.
// All the grammar's patterns can then be searched as one text.
void collectMatches(const json& node, std::string& all) {
    if (node.is_object()) {
        if (node.contains("match") && node["match"].is_string()) all += node["match"].get<std::string>() + "\n";
        for (const auto& [key, value] : node.items()) collectMatches(value, all);
    } else if (node.is_array()) {
        for (const json& value : node) collectMatches(value, all);
    }
}

TEST(EditorExtension, ManifestNamesTheLanguageGrammarAndServer) {
    json manifest = readJson(extension / "package.json");
    ASSERT_FALSE(manifest.is_discarded());
    // Only the first language and the first grammar under "contributes" are checked.
    const json& language = manifest["contributes"]["languages"][0];
    EXPECT_EQ(language["id"], "vorn");
    EXPECT_EQ(language["extensions"], json::array({".vb"}));
    EXPECT_TRUE(std::filesystem::exists(extension / language["configuration"].get<std::string>()));
    const json& grammar = manifest["contributes"]["grammars"][0];
    EXPECT_EQ(grammar["language"], "vorn");
    EXPECT_TRUE(std::filesystem::exists(extension / grammar["path"].get<std::string>()));
    EXPECT_TRUE(std::filesystem::exists(extension / manifest["main"].get<std::string>()));

    json configuration = readJson(extension / "language-configuration.json");
    ASSERT_FALSE(configuration.is_discarded());
    // The editor's line comment must be ";", as the language writes its comments.
    EXPECT_EQ(configuration["comments"]["lineComment"], ";");
}

TEST(EditorExtension, GrammarColoursEveryWordOfTheLanguage) {
    json grammar = readJson(extension / "syntaxes/vorn.tmLanguage.json");
    ASSERT_FALSE(grammar.is_discarded());
    EXPECT_EQ(grammar["scopeName"], "source.vorn");
    std::string matches;
    collectMatches(grammar, matches);
    // Keywords are lowercased and must appear as an alternative inside a regex group. For example,
    // "(if|then|else)" holds "(if|", "|then|" and "|else)". A keyword standing alone in "(kw)" or
    // outside a group is not found.
    for (std::string keyword : vorn::languageKeywords()) {
        for (char& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool found = matches.find("(" + keyword + "|") != std::string::npos || matches.find("|" + keyword + "|") != std::string::npos ||
                     matches.find("|" + keyword + ")") != std::string::npos;
        EXPECT_TRUE(found) << keyword;
    }
}

}  // namespace
