#include "startup/signature.h"

#include <cctype>

static bool isTag(char c) { return c == '%' || c == '#' || c == '$'; }
static bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
static bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string commandName(std::string_view registered) {
    if (!registered.empty() && registered[0] == '_') return std::string(registered);
    size_t start = (!registered.empty() && !isAlnum(registered[0])) ? 1 : 0;
    size_t end = start;
    while (end < registered.size() && (isAlnum(registered[end]) || registered[end] == '_')) ++end;
    return std::string(registered.substr(start, end - start));
}

std::string linkerName(std::string_view registered) {
    if (!registered.empty() && registered[0] == '_') return "_" + std::string(registered);
    std::string name = commandName(registered);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "_f" + name;
}

// signature = [tag] name {tag param ["=" default]}
std::optional<Signature> parseSignature(std::string_view text) {
    Signature sig;
    size_t pos = 0;
    if (pos < text.size() && isTag(text[pos])) sig.result = text[pos++];
    if (pos >= text.size() || !isAlpha(text[pos])) return std::nullopt;
    while (pos < text.size() && isAlnum(text[pos])) sig.name += text[pos++];
    bool defaultsStarted = false;
    while (pos < text.size()) {
        SignatureParameter param;
        if (!isTag(text[pos])) return std::nullopt;
        param.type = text[pos++];
        if (pos >= text.size() || !isAlpha(text[pos])) return std::nullopt;
        while (pos < text.size() && (isAlnum(text[pos]) || text[pos] == '_')) param.name += text[pos++];
        if (pos < text.size() && text[pos] == '=') {
            ++pos;
            param.hasDefault = true;
            if (text.substr(pos, 2) == "\"\"") {
                pos += 2;
            } else {
                size_t start = pos;
                if (pos < text.size() && text[pos] == '-') ++pos;
                if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return std::nullopt;
                while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
                param.defaultValue = std::string(text.substr(start, pos - start));
            }
            defaultsStarted = true;
        } else if (defaultsStarted) {
            return std::nullopt;
        }
        sig.parameters.push_back(std::move(param));
    }
    return sig;
}

static std::string typeSuffix(char tag) { return tag == '#' || tag == '$' ? std::string(1, tag) : std::string(); }

std::string formatSignature(const Signature& signature) {
    bool function = signature.result != 0;
    std::string text = signature.name + typeSuffix(signature.result);
    std::string parameters;
    bool optional = false;
    for (size_t i = 0; i < signature.parameters.size(); ++i) {
        const SignatureParameter& p = signature.parameters[i];
        if (p.hasDefault && !optional) {
            optional = true;
            parameters += i == 0 ? "[" : " [, ";
        } else if (i > 0) {
            parameters += ", ";
        }
        parameters += p.name + typeSuffix(p.type);
        if (p.hasDefault) parameters += " = " + (p.type == '$' ? "\"" + p.defaultValue + "\"" : p.defaultValue);
    }
    if (optional) parameters += "]";
    if (function) return text + "(" + parameters + ")";
    return parameters.empty() ? text : text + " " + parameters;
}
