/*
 * Turns registered command texts into bare names, linker names and parsed signatures, and writes a
 * parsed signature back in program form. parseSignature leaves the grammar to SignatureReader and
 * copies its views into owned strings. An internal name such as "_vnStrLoad" has no leading
 * letter, so the reader gives an empty name and parsing yields nullopt.
 */
#include "startup/signature.h"

#include <cctype>

static bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string commandName(std::string_view registered) {
    if (!registered.empty() && registered[0] == '_') return std::string(registered);
    // Skips one leading non-alphanumeric character, the result tag. For "%KeyDown%key" reading
    // starts at 1 and stops at the second '%', giving "KeyDown".
    size_t start = (!registered.empty() && !isAlnum(registered[0])) ? 1 : 0;
    size_t end = start;
    while (end < registered.size() && (isAlnum(registered[end]) || registered[end] == '_')) ++end;
    return std::string(registered.substr(start, end - start));
}

std::string linkerName(std::string_view registered) {
    // Internal names get one more underscore. Others are lower-cased after "_f", so
    // "#Rnd#from#to=0" becomes "_frnd".
    if (!registered.empty() && registered[0] == '_') return "_" + std::string(registered);
    std::string name = commandName(registered);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "_f" + name;
}

std::optional<Signature> parseSignature(std::string_view text) {
    SignatureReader reader(text);
    Signature sig;
    sig.result = reader.result();
    sig.name = std::string(reader.name());
    if (sig.name.empty()) return std::nullopt;
    while (!reader.atEnd()) {
        SignatureReader::Parameter p;
        if (!reader.parameter(p)) return std::nullopt;
        sig.parameters.push_back({p.type, std::string(p.name), p.hasDefault, std::string(p.defaultValue)});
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
        // Only the first parameter with a default opens a bracket, because the reader makes every
        // later parameter a default too. One closing bracket at the end then suffices:
        // "#Rnd#from#to=0" gives "Rnd#(from# [, to# = 0])".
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
