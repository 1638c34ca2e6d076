/*
 * Answers Language Server Protocol messages for Vorn sources. handle takes one decoded JSON-RPC
 * message and dispatch routes it by method; the reply and any notifications come back as one list,
 * with the response first. Each opened or changed document is outlined again by vorn::outlineText,
 * and its errors and warnings are published as diagnostics. Completion, hover, definition and
 * document symbols then answer from that stored outline and text, comparing names without letter
 * case. Editor positions use 0-based lines while declarations carry 1-based lines, hence the line
 * + 1 at each lookup.
 */
#include "tools/vorn/lsp/language_server.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "tools/reference/reference.h"

namespace lsp {

namespace {

// Protocol numbers.
constexpr int invalidRequest = -32600, methodNotFound = -32601;
// Diagnostic severities as the protocol numbers them.
constexpr int severityError = 1, severityWarning = 2;
// Completion item kinds as the protocol numbers them; Reference is used for labels.
enum CompletionKind { CompletionFunction = 3, CompletionField = 5, CompletionVariable = 6, CompletionClass = 7,
                      CompletionKeyword = 14, CompletionConstant = 21, CompletionReference = 18 };
// Symbol kinds as the protocol numbers them; Key is used for labels.
enum SymbolKind { SymbolClass = 5, SymbolField = 8, SymbolFunction = 12, SymbolVariable = 13, SymbolConstant = 14,
                  SymbolArray = 18, SymbolKey = 20 };

// The server reads included files through this, so that what the editor holds wins over the disk.
const LanguageServer* reading = nullptr;

// Outside update, reading is null and every read goes to vorn::readSourceFile on disk; false means
// the file could not be read.
bool readForServer(const std::string& path, std::string& text) {
    if (const std::string* open = reading ? reading->openText(path) : nullptr) {
        text = *open;
        return true;
    }
    return vorn::readSourceFile(path, text);
}

// A request that fails: answered with an error, after which the server goes on.
struct RequestError {
    // A JSON-RPC error code, such as methodNotFound.
    int code;
    std::string message;
};

// Letter case is ignored as strcasecmp ignores it.
bool sameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }
// The cast keeps bytes above 127 from reaching isalnum as negative values.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string lineOf(const std::string& text, int line) {
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    size_t end = text.find('\n', start);
    std::string result = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!result.empty() && result.back() == '\r') result.pop_back();
    return result;
}

struct Word {
    std::string text;
    int start = 0, end = 0;  // columns, 0-based, end exclusive
};

// The name under or just before a column of a line.
Word wordAt(const std::string& line, int column) {
    // The column is clamped into the line, and the name is extended both ways from it, so a cursor
    // just after a name still finds it. For "x = ab1" at column 7 the word is "ab1" from 4 to 7. A
    // run starting with a digit is a number and gives an empty word at column 0.
    int size = static_cast<int>(line.size());
    column = std::clamp(column, 0, size);
    int start = column, end = column;
    while (start > 0 && isNameChar(line[start - 1])) --start;
    while (end < size && isNameChar(line[end])) ++end;
    if (start < end && std::isdigit(static_cast<unsigned char>(line[start]))) return {};
    return {line.substr(start, end - start), start, end};
}

// Negative lines or characters are clamped to 0.
json position(int line, int character) { return {{"line", std::max(line, 0)}, {"character", std::max(character, 0)}}; }

json range(int line, int start, int end) { return {{"start", position(line, start)}, {"end", position(line, end)}}; }

// The range of the name (or the one character) at a 1-based line and column of a text.
json rangeAt(const std::string& text, int line, int column) {
    // A line below 1, a problem without a place, gives the empty range at the start of the text.
    if (line < 1) return range(0, 0, 0);
    std::string content = lineOf(text, line - 1);
    int size = static_cast<int>(content.size());
    // The 1-based column becomes 0-based and is clamped into the line. For "  .loop" at column 3
    // the range runs from 2, over the dot, to 7.
    int start = std::min(std::max(column - 1, 0), size), end = start;
    if (end < size && content[end] == '.') ++end;  // a label: its dot and name
    while (end < size && isNameChar(content[end])) ++end;
    // Where no name starts at the column, the one character there is covered; at the end of the
    // line the range stays empty.
    if (end == start && start < size) ++end;
    return range(line - 1, start, end);
}

json markdown(const std::string& value) { return {{"kind", "markdown"}, {"value", value}}; }

std::string codeBlock(const std::string& code) { return "```vorn\n" + code + "\n```"; }

// Markdown of the reference without its links, which lead to pages an editor does not have.
std::string withoutLinks(const std::string& text) {
    // "[text](target)" becomes "text" when "](" comes before the next line break. "see
    // [Sound](sound.html) now" gives "see Sound now"; a '[' without "](" after it is copied
    // unchanged.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t close = text[i] == '[' ? text.find("](", i) : std::string::npos;
        size_t end = close == std::string::npos ? std::string::npos : text.find(')', close);
        if (end != std::string::npos && text.find('\n', i) > close) {
            out += text.substr(i + 1, close - i - 1);
            i = end;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string commandHover(const reference::Entry& entry) {
    return codeBlock(entry.signature) + "\n\n" + withoutLinks(entry.body);
}

// Locals and parameters belong to the function named by their container.
bool declaredInFunction(const vorn::Declaration& d) {
    return d.kind == vorn::Declaration::Kind::Local || d.kind == vorn::Declaration::Kind::Parameter;
}

}  // namespace

// The command names are handed to every outlineText call.
LanguageServer::LanguageServer(std::vector<std::string> commands) : commands_(std::move(commands)) {}

// Looks documents up by file path, not by URI; null when no open document has that path.
const std::string* LanguageServer::openText(const std::string& path) const {
    for (const auto& [uri, document] : documents_)
        if (document.path == path) return &document.text;
    return nullptr;
}

// A message without a string method is answered with invalidRequest only when it carries an id.
// Requests (messages with an id) get their response placed ahead of the notifications that
// dispatch added. Notifications never get one, even when they fail.
std::vector<json> LanguageServer::handle(const json& message) {
    std::vector<json> out;
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        if (message.is_object() && message.contains("id"))
            out.push_back(json{{"jsonrpc", "2.0"}, {"id", message["id"]}, {"error", {{"code", invalidRequest}, {"message", "not a request"}}}});
        return out;
    }
    std::string method = message["method"];
    // Missing params become an empty object, so a method that needs them fails in at() and is
    // answered as invalidRequest.
    json params = message.value("params", json::object());
    bool request = message.contains("id");
    auto fail = [&](int code, const std::string& text) {
        if (request) out.insert(out.begin(), json{{"jsonrpc", "2.0"}, {"id", message["id"]}, {"error", {{"code", code}, {"message", text}}}});
    };
    try {
        json result = dispatch(method, params, out);
        if (request) out.insert(out.begin(), json{{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", result}});
    } catch (const RequestError& e) {
        fail(e.code, e.message);
    } catch (const json::exception& e) {
        // Covers keys that at() does not find and values of the wrong type.
        fail(invalidRequest, e.what());  // parameters of the wrong shape
    }
    return out;
}

json LanguageServer::dispatch(const std::string& method, const json& params, std::vector<json>& notifications) {
    if (method == "initialize") return initialize();
    // Notifications get a null result, which handle does not send because they have no id.
    if (method == "initialized" || method == "$/cancelRequest" || method == "$/setTrace") return nullptr;
    if (method == "shutdown") {
        // Only the flag is set; handle goes on answering messages after shutdown.
        shutdown_ = true;
        return nullptr;
    }
    if (method == "exit") {
        exitRequested_ = true;
        return nullptr;
    }
    if (method == "textDocument/didOpen") {
        // didOpen and didChange both go through update, which outlines the text again and
        // publishes its diagnostics.
        update(params.at("textDocument").at("uri"), params.at("textDocument").at("text"), notifications);
        return nullptr;
    }
    if (method == "textDocument/didChange") {
        // Whole texts only (the server announces full synchronisation): the last change is the text.
        const json& changes = params.at("contentChanges");
        // An empty list of changes leaves the stored text as it was.
        if (!changes.empty()) update(params.at("textDocument").at("uri"), changes.back().at("text"), notifications);
        return nullptr;
    }
    if (method == "textDocument/didClose") {
        std::string uri = params.at("textDocument").at("uri");
        // Closing forgets the document and clears its diagnostics in the editor with an empty
        // list.
        documents_.erase(uri);
        notifications.push_back(json{{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"},
                                 {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
        return nullptr;
    }
    // A URI that is not open gives a null result, whatever the method. A method not handled here,
    // on an open document, falls through to methodNotFound.
    if (method.rfind("textDocument/", 0) == 0 && params.contains("textDocument")) {
        auto found = documents_.find(params.at("textDocument").at("uri").get<std::string>());
        if (found == documents_.end()) return nullptr;
        const Document& document = found->second;
        if (method == "textDocument/completion") return completion(document, params.at("position"));
        if (method == "textDocument/hover") return hover(document, params.at("position"));
        if (method == "textDocument/definition") return definition(document, params.at("position"));
        if (method == "textDocument/documentSymbol") return documentSymbols(document);
    }
    if (method.rfind("$/", 0) == 0) return nullptr;  // optional notifications may be ignored
    throw RequestError{methodNotFound, "no method " + method};
}

json LanguageServer::initialize() const {
    // change 1 is full synchronisation, which didChange relies on. The trigger characters are the
    // backslash and the dot that completion looks for.
    return {{"capabilities",
             {{"textDocumentSync", {{"openClose", true}, {"change", 1}}},
              {"completionProvider", {{"triggerCharacters", json::array({"\\", "."})}}},
              {"hoverProvider", true},
              {"definitionProvider", true},
              {"documentSymbolProvider", true}}},
            {"serverInfo", {{"name", "vorn"}, {"version", VORN_VERSION}}}};
}

void LanguageServer::update(const std::string& uri, const std::string& text, std::vector<json>& notifications) {
    // operator[] creates the entry on the first update of a URI.
    Document& document = documents_[uri];
    document.path = pathOf(uri);
    document.text = text;
    // The new text is stored before outlining, so that readForServer finds it, and the text of
    // every other open document, by path for included files.
    reading = this;
    document.outline = vorn::outlineText(document.path, text, commands_, readForServer);
    reading = nullptr;
    notifications.push_back(json{{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"},
                             {"params", {{"uri", uri}, {"diagnostics", diagnostics(document)}}}});
}

// Errors come first, then warnings. A problem of this file is placed at the name at its line and
// column. One from an included file sits at 0,0 and shows d.text() in place of only its message,
// since its place is not in this file.
json LanguageServer::diagnostics(const Document& document) const {
    json list = json::array();
    auto add = [&](const vorn::CompileError& d, int severity) {
        // A problem of an included file is shown at the top of the file that includes it.
        bool here = d.file == document.path;
        list.push_back({{"range", here ? rangeAt(document.text, d.line, d.column) : range(0, 0, 0)},
                        {"severity", severity},
                        {"source", "vorn"},
                        {"message", here ? d.message : d.text()}});
    };
    for (const vorn::CompileError& error : document.outline.errors) add(error, severityError);
    for (const vorn::CompileError& warning : document.outline.warnings) add(warning, severityWarning);
    return list;
}

// The first function of this file whose lines hold the 1-based line. Outside every function it
// gives "", the container of main-program locals.
std::string LanguageServer::functionAt(const Document& document, int line) const {
    for (const vorn::Declaration& d : document.outline.declarations)
        if (d.kind == vorn::Declaration::Kind::Function && d.file == document.path && d.line <= line && line <= d.endLine)
            return d.name;
    return "";
}

// A label looks only among labels. Otherwise a local or parameter of the function around the line
// wins, so a local x in a function hides a global x. After that the kinds are tried in the order
// below, the first declaration in outline order within a kind. Fields are never resolved.
const vorn::Declaration* LanguageServer::resolve(const Document& document, const std::string& word, int line, bool label) const {
    using Kind = vorn::Declaration::Kind;
    const auto& all = document.outline.declarations;
    auto find = [&](auto accept) -> const vorn::Declaration* {
        for (const vorn::Declaration& d : all)
            if (sameName(d.name, word) && accept(d)) return &d;
        return nullptr;
    };
    if (label) return find([](const vorn::Declaration& d) { return d.kind == Kind::Label; });
    std::string function = functionAt(document, line);
    if (auto* local = find([&](const vorn::Declaration& d) { return declaredInFunction(d) && sameName(d.container, function); }))
        return local;
    for (Kind kind : {Kind::Function, Kind::Global, Kind::Constant, Kind::Array, Kind::Type, Kind::Label})
        if (auto* d = find([kind](const vorn::Declaration& d) { return d.kind == kind; })) return d;
    return nullptr;
}

json LanguageServer::completion(const Document& document, const json& at) const {
    using Kind = vorn::Declaration::Kind;
    int line = at.at("line"), character = at.at("character");
    std::string text = lineOf(document.text, line);
    Word word = wordAt(text, character);
    // The text of the line left of the word under the cursor.
    std::string before = text.substr(0, static_cast<size_t>(std::max(word.start, 0)));
    json items = json::array();
    auto item = [&](const std::string& label, int kind, const std::string& detail, const std::string& documentation = "") {
        json entry = {{"label", label}, {"kind", kind}};
        if (!detail.empty()) entry["detail"] = detail;
        if (!documentation.empty()) entry["documentation"] = markdown(documentation);
        items.push_back(entry);
    };
    const auto& declarations = document.outline.declarations;

    // After "name\": the fields of the object type of that variable.
    if (!before.empty() && before.back() == '\\') {
        Word object = wordAt(before, static_cast<int>(before.size()) - 1);
        const vorn::Declaration* variable = resolve(document, object.text, line + 1, false);
        if (variable && !variable->objectType.empty())
            for (const vorn::Declaration& d : declarations)
                if (d.kind == Kind::Field && sameName(d.container, variable->objectType)) item(d.name, CompletionField, d.detail);
        return items;
    }
    // After "name." (an object tag) the types; at ".name" starting a line, or after Goto, Gosub or Restore, the labels.
    std::string trimmed = before.substr(0, before.find_last_not_of(' ') + 1);
    std::string lastWord = wordAt(trimmed, static_cast<int>(trimmed.size())).text;
    // A label is wanted where a dot is the only non-blank text before the word, as at a label
    // definition. It is also wanted where the word before is Goto, Gosub or Restore: in "  Goto
    // lo", lastWord is "Goto".
    bool wantsLabel = (!before.empty() && before.back() == '.' && before.find_first_not_of(" \t") == before.size() - 1) ||
                      sameName(lastWord, "Goto") || sameName(lastWord, "Gosub") || sameName(lastWord, "Restore");
    if (wantsLabel) {
        for (const vorn::Declaration& d : declarations)
            if (d.kind == Kind::Label) item(d.name, CompletionReference, d.detail);
        return items;
    }
    // Any other dot right before the word is an object tag, which takes a type name.
    if (!before.empty() && before.back() == '.') {
        for (const vorn::Declaration& d : declarations)
            if (d.kind == Kind::Type) item(d.name, CompletionClass, d.detail);
        return items;
    }

    // Otherwise every keyword, built-in command and declaration is offered. Locals and parameters
    // come only from the function around the cursor; fields and labels are left out.
    for (const std::string& keyword : vorn::languageKeywords()) item(keyword, CompletionKeyword, "");
    for (const reference::Entry* entry : reference::builtIn().entries())
        item(entry->name, CompletionFunction, entry->signature, entry->summary);
    std::string function = functionAt(document, line + 1);
    for (const vorn::Declaration& d : declarations) {
        switch (d.kind) {
        case Kind::Function: item(d.name, CompletionFunction, d.detail); break;
        case Kind::Type: item(d.name, CompletionClass, d.detail); break;
        case Kind::Global:
        case Kind::Array: item(d.name, CompletionVariable, d.detail); break;
        case Kind::Constant: item(d.name, CompletionConstant, d.detail); break;
        case Kind::Local:
        case Kind::Parameter:
            if (sameName(d.container, function)) item(d.name, CompletionVariable, d.detail);
            break;
        default: break;
        }
    }
    return items;
}

json LanguageServer::hover(const Document& document, const json& at) const {
    int line = at.at("line"), character = at.at("character");
    std::string text = lineOf(document.text, line);
    Word word = wordAt(text, character);
    if (word.text.empty()) return nullptr;
    // A word is a label when a dot right before it is the first non-blank character of its line.
    bool label = word.start > 0 && text[word.start - 1] == '.' && text.find_first_not_of(" \t") == static_cast<size_t>(word.start - 1);
    std::string contents;
    if (const vorn::Declaration* d = resolve(document, word.text, line + 1, label)) {
        contents = codeBlock(d->kind == vorn::Declaration::Kind::Function ? "Function " + d->detail : d->detail);
        // Locals and parameters also name their function, or the main program when their container
        // is empty.
        if (declaredInFunction(*d)) contents += "\n\n" + std::string(d->kind == vorn::Declaration::Kind::Parameter ? "parameter" : "local") +
                                               " of " + (d->container.empty() ? "the main program" : d->container);
    } else if (const reference::Entry* entry = reference::builtIn().find(word.text)) {
        contents = commandHover(*entry);
    } else {
        return nullptr;
    }
    return {{"contents", markdown(contents)}, {"range", range(line, word.start, word.end)}};
}

json LanguageServer::definition(const Document& document, const json& at) const {
    int line = at.at("line"), character = at.at("character");
    std::string text = lineOf(document.text, line);
    Word word = wordAt(text, character);
    if (word.text.empty()) return nullptr;
    // A dot right before the word and any trailing spaces are dropped, so that in "Goto .loop" the
    // word before is "Goto" and "loop" is looked up among labels. Names elsewhere still reach
    // labels last in resolve's order.
    std::string trimmed = text.substr(0, static_cast<size_t>(word.start));
    if (!trimmed.empty() && trimmed.back() == '.') trimmed.pop_back();
    trimmed = trimmed.substr(0, trimmed.find_last_not_of(' ') + 1);
    std::string lastWord = wordAt(trimmed, static_cast<int>(trimmed.size())).text;
    bool label = sameName(lastWord, "Goto") || sameName(lastWord, "Gosub") || sameName(lastWord, "Restore");
    const vorn::Declaration* d = resolve(document, word.text, line + 1, label);
    if (!d) return nullptr;
    // A declaration in this file is placed in the editor's text. Any other file is read by
    // readForServer, which goes to disk here because reading is null outside update.
    std::string declaredText = d->file == document.path ? document.text : "";
    // When the file cannot be read, rangeAt gets an empty text and still points at the declared
    // line, with an empty range.
    if (declaredText.empty() && !readForServer(d->file, declaredText)) declaredText.clear();
    return {{"uri", uriOf(d->file)}, {"range", rangeAt(declaredText, d->line, d->column)}};
}

json LanguageServer::documentSymbols(const Document& document) const {
    using Kind = vorn::Declaration::Kind;
    json symbols = json::array();
    // Counts the lines: one per line break, plus one for a last line without one. "a\nb" has 2.
    int lastLine = static_cast<int>(std::count(document.text.begin(), document.text.end(), '\n'));
    if (!document.text.empty() && document.text.back() != '\n') ++lastLine;
    auto symbol = [&](const vorn::Declaration& d, int kind) {
        json at = rangeAt(document.text, d.line, d.column);
        json whole = at;
        if (d.endLine > d.line) {
            int last = std::min(d.endLine, lastLine) - 1;  // the last function runs to the end of the file
            whole["end"] = position(last, static_cast<int>(lineOf(document.text, last).size()));
        }
        return json{{"name", d.name}, {"detail", d.detail}, {"kind", kind}, {"range", whole}, {"selectionRange", at}};
    };
    const auto& declarations = document.outline.declarations;
    for (const vorn::Declaration& d : declarations) {
        // Only declarations of this file are listed. Locals and parameters are left out, and
        // fields appear only as children of their type, matched on the exact container name.
        if (d.file != document.path) continue;
        switch (d.kind) {
        case Kind::Function: symbols.push_back(symbol(d, SymbolFunction)); break;
        case Kind::Type: {
            json type = symbol(d, SymbolClass);
            type["children"] = json::array();
            for (const vorn::Declaration& field : declarations)
                if (field.kind == Kind::Field && field.container == d.name && field.file == document.path)
                    type["children"].push_back(symbol(field, SymbolField));
            symbols.push_back(type);
            break;
        }
        case Kind::Global: symbols.push_back(symbol(d, SymbolVariable)); break;
        case Kind::Constant: symbols.push_back(symbol(d, SymbolConstant)); break;
        case Kind::Array: symbols.push_back(symbol(d, SymbolArray)); break;
        case Kind::Label: symbols.push_back(symbol(d, SymbolKey)); break;
        default: break;
        }
    }
    return symbols;
}

}  // namespace lsp
