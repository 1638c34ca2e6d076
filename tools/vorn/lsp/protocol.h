// The wire of the language server protocol: JSON-RPC messages framed by a Content-Length header on a byte
// stream, and the conversions between file URIs and paths.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lsp {

using json = nlohmann::json;

// What reading the next message found: a message; the end of the input; a frame whose body is not JSON
// (the stream stays in step); or a frame whose header cannot be read or that claims more than the server
// accepts (the stream is lost).
struct Incoming {
    enum Status { Message, End, NotJson, Broken } status = End;
    json message;
    std::string problem;  // for NotJson and Broken: what was wrong
};

// Reads one framed message.
Incoming readMessage(std::FILE* in);
void writeMessage(std::FILE* out, const json& message);

// "file:///home/ann/game.vb" <-> "/home/ann/game.vb", with %-escapes decoded and made.
std::string pathOf(const std::string& uri);
std::string uriOf(const std::string& path);

}  // namespace lsp
