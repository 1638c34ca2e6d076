// Source text to tokens: names with their type tags, number forms, labels, comments and Include.
#include <gtest/gtest.h>

#include "compiler/lexer.h"

namespace {

// Token locations are read back through loc.file (the Include test prints loc.file->path), so the
// files they point at are kept in the same object as the tokens.
struct Lexed {
    std::deque<vorn::SourceFile> files;
    vorn::Diagnostics diagnostics;
    std::vector<vorn::Token> tokens;
};

// Every source is named main.vb. The reader stays null except in the Include test, which is the
// only one that needs other files.
std::unique_ptr<Lexed> lex(const std::string& text, vorn::SourceReader reader = nullptr) {
    auto out = std::make_unique<Lexed>();
    out->tokens = vorn::tokenizeProgram("main.vb", &text, reader, out->files, out->diagnostics);
    return out;
}

TEST(Lexer, NamesCarryTheirTypeTags) {
    // Names are stored in lower case in text, while spelling() keeps the source's case. For
    // example, Score% gives text "score", spelling "Score" and tag '%'. For p.Player, typeName()
    // is likewise lower case, "player".
    auto l = lex("Score% lives# Name$ p.Player plain");
    const auto& t = l->tokens;
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[0].text, "score");
    EXPECT_EQ(t[0].spelling(), "Score");
    EXPECT_EQ(t[0].tag, '%');
    EXPECT_EQ(t[1].tag, '#');
    EXPECT_EQ(t[2].tag, '$');
    EXPECT_EQ(t[3].tag, '.');
    EXPECT_EQ(t[3].typeName(), "player");
    EXPECT_EQ(t[4].tag, 0);
    EXPECT_TRUE(l->diagnostics.empty());
}

TEST(Lexer, NumbersInEveryForm) {
    struct Case {
        const char* text;
        vorn::Tok kind;
        int32_t intValue;
        float floatValue;
    } cases[] = {
        {"42", vorn::Tok::Int, 42, 0},          {"$FF", vorn::Tok::Int, 255, 0},
        {"$ffffffff", vorn::Tok::Int, -1, 0},   {"%1010", vorn::Tok::Int, 10, 0},
        {"2147483648", vorn::Tok::Int, INT32_MIN, 0},
        {"1.5", vorn::Tok::Float, 0, 1.5f},     {".5", vorn::Tok::Float, 0, 0.5f},
        {"2e3", vorn::Tok::Float, 0, 2000.0f},  {"1.0E-4", vorn::Tok::Float, 0, 1.0e-4f},
        {"7.", vorn::Tok::Float, 0, 7.0f},
    };
    for (const Case& c : cases) {
        auto l = lex(c.text);
        ASSERT_FALSE(l->tokens.empty());
        EXPECT_EQ(l->tokens[0].kind, c.kind) << c.text;
        // Floats are compared exactly, since each literal here converts to a single float value.
        if (c.kind == vorn::Tok::Int) EXPECT_EQ(l->tokens[0].intValue, c.intValue) << c.text;
        else EXPECT_EQ(l->tokens[0].floatValue, c.floatValue) << c.text;
        EXPECT_TRUE(l->diagnostics.empty()) << c.text;
    }
}

TEST(Lexer, LabelsOnlyStartLinesAndCommentsRunToTheEnd) {
    auto l = lex(".start ; a comment : with a colon\nx = a.b\n");
    const auto& t = l->tokens;
    EXPECT_EQ(t[0].kind, vorn::Tok::Label);
    EXPECT_EQ(t[0].text, "start");
    EXPECT_EQ(t[1].kind, vorn::Tok::Newline);
    EXPECT_EQ(t[2].text, "x");
    EXPECT_EQ(t[4].tag, '.');  // a.b is a typed name, not a label
    EXPECT_EQ(t[4].loc.line(), 2);
    EXPECT_EQ(t[4].loc.column(), 5);
}

TEST(Lexer, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // Column 1 for the label shows that columns are counted from after the skipped mark.
    auto l = lex("\xEF\xBB\xBF.start\nx = 1\n");
    EXPECT_TRUE(l->diagnostics.empty());
    EXPECT_EQ(l->tokens[0].kind, vorn::Tok::Label);
    EXPECT_EQ(l->tokens[0].loc.column(), 1);
    EXPECT_FALSE(lex("x = 1 \xEF\xBB\xBF\n")->diagnostics.empty());  // elsewhere it is no program text
}

TEST(Lexer, StringsHaveNoEscapes) {
    // The C++ literal holds "a;b:c\" with a trailing backslash. The backslash is kept as text and
    // the quote after it closes the string; ';' and ':' inside a string start neither a comment
    // nor a new statement.
    auto l = lex("\"a;b:c\\\"");
    EXPECT_EQ(l->tokens[0].kind, vorn::Tok::String);
    EXPECT_EQ(l->tokens[0].text, "a;b:c\\");
}

TEST(Lexer, IncludeSplicesAFileOnce) {
    // The reader answers only for lib/part.vb and fails for every other path.
    auto reader = [](const std::string& path, std::string& text) {
        if (path != "lib/part.vb") return false;
        text = "inner\n";
        return true;
    };
    // The second Include names the same file by another path. It is not spliced again, so "inner"
    // appears once, located in lib/part.vb.
    auto l = lex("Include \"lib/part.vb\"\nInclude \"lib/../lib/part.vb\"\nouter\n", reader);
    std::vector<std::string> names;
    for (const vorn::Token& t : l->tokens)
        if (t.kind == vorn::Tok::Ident) names.push_back(t.text + "@" + t.loc.file->path);
    EXPECT_EQ(names, (std::vector<std::string>{"inner@lib/part.vb", "outer@main.vb"}));
    EXPECT_TRUE(l->diagnostics.empty());
}

}  // namespace
