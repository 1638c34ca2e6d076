// The language server behind `vorn lsp`: keeps the documents an editor has open, checks each as it changes
// (errors and warnings become diagnostics), and answers completion, hover, go to definition and document
// symbols from the compiler's outline of the program and the built-in command reference.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "tools/vorn/lsp/protocol.h"

namespace lsp {

class LanguageServer {
public:
    // commands: every registered runtime name, as the compiler takes them.
    explicit LanguageServer(std::vector<std::string> commands);

    // Handles one message; returns what to send back: a response to a request, and notifications.
    std::vector<json> handle(const json& message);
    bool exitRequested() const { return exitRequested_; }
    // 0 after a shutdown request, 1 when the editor left without one.
    int exitCode() const { return shutdown_ ? 0 : 1; }

    // The text of an open document with this path, or null: included files are read from the editor first.
    const std::string* openText(const std::string& path) const;

private:
    struct Document {
        std::string path;
        std::string text;
        vorn::Outline outline;
    };

    json dispatch(const std::string& method, const json& params, std::vector<json>& notifications);
    json initialize() const;
    void update(const std::string& uri, const std::string& text, std::vector<json>& notifications);
    json diagnostics(const Document& document) const;
    json completion(const Document& document, const json& position) const;
    json hover(const Document& document, const json& position) const;
    json definition(const Document& document, const json& position) const;
    json documentSymbols(const Document& document) const;

    // The declaration a word at a line (1-based) of the document means, or null.
    const vorn::Declaration* resolve(const Document& document, const std::string& word, int line, bool label) const;
    std::string functionAt(const Document& document, int line) const;

    std::vector<std::string> commands_;
    std::map<std::string, Document> documents_;  // by URI
    bool shutdown_ = false;
    bool exitRequested_ = false;
};

}  // namespace lsp
