/*
 * Frames JSON-RPC messages on byte streams and converts between file URIs and paths. readMessage
 * reads header lines up to a blank one, takes the Content-Length value, then reads exactly that
 * many bytes and parses them as JSON. writeMessage writes the same framing and flushes, so the
 * editor sees each reply at once. pathOf decodes percent escapes through hexValue, and uriOf makes
 * them with its own digit table.
 */
#include "tools/vorn/lsp/protocol.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace lsp {

namespace {

// Sources are text files; a frame larger than this is not a message an editor sends.
constexpr size_t largestMessage = 64u << 20;

// Strips the newline and a trailing carriage return. Returns false at end of input, or once a line
// passes 1024 bytes, so input without newlines cannot grow the buffer without bound. On false,
// line keeps what was read, which lets readMessage tell a clean end from a cut header.
bool readHeaderLine(std::FILE* in, std::string& line) {
    line.clear();
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (line.size() > 1024) return false;
        line += static_cast<char>(c);
    }
    return false;
}

// Gives the value of a hex digit in either case, so 'B' and 'b' both give 11, and -1 for any other
// character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

// Blank lines before the first header are skipped, and headers other than Content-Length are
// ignored. When a header repeats, the last one wins. End of input before any header returns the
// default status, End.
Incoming readMessage(std::FILE* in) {
    Incoming incoming;
    std::string line;
    long long length = -1;
    bool sawHeader = false;
    for (;;) {
        if (!readHeaderLine(in, line)) {
            if (sawHeader || !line.empty()) incoming = {Incoming::Broken, {}, "the message header ends early"};
            return incoming;
        }
        if (line.empty()) {
            if (sawHeader) break;
            continue;
        }
        sawHeader = true;
        const char name[] = "content-length:";
        // Needs at least one character after the colon. strtoll skips leading spaces, but any
        // trailing text, even a space, makes the length unusable. "Content-Length: 12" gives 12.
        if (line.size() > sizeof name - 1 && strncasecmp(line.c_str(), name, sizeof name - 1) == 0) {
            char* end = nullptr;
            length = std::strtoll(line.c_str() + sizeof name - 1, &end, 10);
            if (!end || *end != '\0') length = -1;
        }
    }
    if (length < 0 || static_cast<unsigned long long>(length) > largestMessage)
        return {Incoming::Broken, {}, "a message without a usable Content-Length"};
    std::string body(static_cast<size_t>(length), '\0');
    // With a zero length nothing is read, and the empty body then fails to parse and is reported
    // as NotJson.
    if (length > 0 && std::fread(&body[0], 1, body.size(), in) != body.size())
        return {Incoming::Broken, {}, "the message ends early"};
    incoming.status = Incoming::Message;
    // Parsing without exceptions yields a discarded value on bad input, which is turned into
    // NotJson. The frame has been fully consumed, so the next read stays in step.
    incoming.message = json::parse(body, nullptr, false);
    if (incoming.message.is_discarded()) {
        incoming.status = Incoming::NotJson;
        incoming.problem = "a message that is not JSON";
        incoming.message = nullptr;
    }
    return incoming;
}

void writeMessage(std::FILE* out, const json& message) {
    // The replace handler writes bad UTF-8 in strings as U+FFFD instead of throwing. The header
    // counts bytes of this dumped text.
    std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
    std::fprintf(out, "Content-Length: %zu\r\n\r\n", body.size());
    std::fwrite(body.data(), 1, body.size(), out);
    std::fflush(out);
}

std::string pathOf(const std::string& uri) {
    std::string rest = uri.rfind("file://", 0) == 0 ? uri.substr(7) : uri;
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

std::string uriOf(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri;
}

}  // namespace lsp
