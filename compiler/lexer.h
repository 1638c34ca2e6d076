// Source text to tokens, made as the parser asks for them: only the tokens it looks ahead at are held, not
// the whole program's. Include statements are expanded here: the included file's tokens take the place of
// the statement, and a file already included is skipped.
#pragma once
#include <memory>

#include "compiler/ast.h"

namespace vorn {

class TokenStream {
public:
    // Reads the file at path, or text as if it were that file. Errors go to diagnostics as the tokens are made.
    TokenStream(const std::string& path, const std::string* text, SourceReader reader, std::deque<SourceFile>& files,
                Diagnostics& diagnostics);
    ~TokenStream();

    // The token ahead places after the current one; past the end of the program, Eof.
    const Token& peek(size_t ahead = 0) {
        while (front_ + ahead >= buffer_.size()) scanMore();
        return buffer_[front_ + ahead];
    }
    // The current token, and moves past it.
    Token next() {
        Token current = peek();
        if (++front_ == buffer_.size()) {
            buffer_.clear();
            front_ = 0;
        }
        return current;
    }

private:
    class Lexer;

    void scanMore();

    std::unique_ptr<Lexer> lexer_;
    std::vector<Token> buffer_;  // the tokens looked ahead at, from front_
    size_t front_ = 0;
};

// Every token of a program, the last one Eof.
std::vector<Token> tokenizeProgram(const std::string& path, const std::string* text, SourceReader reader,
                                   std::deque<SourceFile>& files, Diagnostics& diagnostics);

}  // namespace vorn
