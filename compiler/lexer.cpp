// Source text to tokens, a few at a time: each file being read keeps its place, the included one on top.
#include "compiler/lexer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/program_path.h"

namespace vorn {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII capitals change, whatever the locale, so lowerText keeps every byte at the same
// offset, and a slice of the lower-case copy lines up with the source text.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerText(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = lower(c);
    return out;
}

// The keywords by their lower-case text: a hash table, as every name the lexer reads is looked up.
const std::unordered_map<std::string_view, Kw>& keywordTable() {
    // The strings are built from the keyword list, which is spelled in any case. They are lowered
    // once so that names can be matched however they are written.
    static const std::vector<std::string> texts = {  // the table's keys point into these
#define VORN_KEYWORD_TEXT(name) lowerText(#name),
        VORN_KEYWORDS(VORN_KEYWORD_TEXT)
#undef VORN_KEYWORD_TEXT
    };
    // Built on the first call. texts is declared first, so it outlives the table, whose keys are
    // views into its strings.
    static const std::unordered_map<std::string_view, Kw> table = [] {
        std::unordered_map<std::string_view, Kw> t;
        for (size_t i = 0; i < texts.size(); ++i) t.emplace(texts[i], static_cast<Kw>(i));  // in Kw's order
        return t;
    }();
    return table;
}

// Larger source files are refused before they are compiled; reading stops one byte past this, so that a
// device or a pipe that never ends cannot make the compiler read forever.
constexpr size_t largestSourceFile = 16 << 20;
// Shown in the messages. It has to change along with largestSourceFile, as nothing derives one
// from the other.
const char* const largestSourceText = "16 MB";

std::string tooLargeMessage(const std::string& name) {
    return "'" + name + "' is larger than " + largestSourceText + ", the most a source file may hold";
}

}  // namespace

// The names as the keyword list spells them, not lowered as in keywordTable.
std::vector<std::string> languageKeywords() {
    return {
#define VORN_KEYWORD_NAME(name) #name,
        VORN_KEYWORDS(VORN_KEYWORD_NAME)
#undef VORN_KEYWORD_NAME
    };
}

bool readSourceFile(const std::string& path, std::string& text) {
    // A folder opens as a file but reads as nothing: it is no source.
    std::error_code error;
    // The error_code overload keeps a filesystem error from throwing. On such an error it returns
    // false, and the open below decides.
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.clear();
    char piece[65536];
    // The size is checked before each 64 KiB piece is read. The text can therefore end up to one
    // piece past largestSourceFile, which lets the caller see that it is too large. A short last
    // read sets eofbit and failbit, but gcount still reports its bytes, so they are appended.
    while (text.size() <= largestSourceFile && file.read(piece, sizeof piece).gcount() > 0)
        text.append(piece, static_cast<size_t>(file.gcount()));
    // Only a read error fails here. The end of file and the failbit left by the last short read do
    // not.
    return !file.bad();
}

namespace {

// "a/b/../c.vb" -> "a/c.vb": the key under which a file is included once.
std::string normalizePath(const std::string& path) {
    std::vector<std::string> parts;
    bool absolute = !path.empty() && path[0] == '/';
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        if (part.empty() || part == ".") continue;
        // A '..' cancels the folder before it. A leading '..', or one after another '..', has
        // nothing to cancel and is kept: "../../x/../y" becomes "../../y".
        if (part == ".." && !parts.empty() && parts.back() != "..") parts.pop_back();
        else parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    // An empty path, or one that cancels itself out such as "a/..", gives ".".
    return out.empty() ? "." : out;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // The folder keeps its trailing slash ("a/b.vb" gives "a/"), so a name can be appended
    // directly. A bare file name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The lexer keeps a stack of FileScanners, one for each file being read, and scans only the top
// one. Every token goes into the TokenStream's buffer through out_. last_ is shared by all files,
// so a line start or a Goto seen in one file carries into the next.
class TokenStream::Lexer {
public:
    Lexer(SourceReader reader, std::deque<SourceFile>& files, Diagnostics& diagnostics, std::vector<Token>& out)
        : reader_(reader ? reader : readSourceFile), files_(files), diagnostics_(diagnostics), out_(out) {}

    void start(const std::string& path, const std::string* text) {
        // The main file is recorded as included, so an Include of it from within is skipped.
        included_.insert(normalizePath(path));
        std::string content;
        // Given text is used as it is, without the size check that a file read here gets.
        if (text) {
            content = *text;
        } else if (!reader_(path, content)) {
            fileError(path, "cannot read '" + path + "'");
            content.clear();
        } else if (content.size() > largestSourceFile) {
            fileError(path, tooLargeMessage(path));
            content.clear();
        }
        // A file that could not be read is still opened, empty. files_ then holds a file for the
        // Eof location below, and the program reads as a single line break.
        openFile(path, std::move(content), 0);
    }

    // Scans until a token is made; at the end of the program, Eof.
    void scanMore() {
        size_t before = out_.size();
        // One scanOne may make no token, as with blanks, a comment or an Include that only opens a
        // file, so scanning goes on until something is pushed.
        while (out_.size() == before) {
            if (scanners_.empty()) {
                Token eof;
                eof.kind = Tok::Eof;
                // Eof takes the last token's place, or the first line of the first file when
                // nothing was made.
                eof.loc = madeAny_ ? last_.loc : Location{&files_.front(), static_cast<uint32_t>(files_.front().lineStart(1))};
                out_.push_back(eof);
                return;
            }
            FileScanner& scanner = scanners_.back();
            if (scanner.atEnd()) {
                // The file is taken before pop_back, which destroys the scanner that the reference
                // names.
                SourceFile* file = scanner.file;
                scanners_.pop_back();
                int lastLine = static_cast<int>(file->lineStarts.size());
                // Each file ends with a line break. An included file's last statement is then
                // ended even without a trailing newline, and newline() drops it when one was just
                // made.
                newline(Location{file, static_cast<uint32_t>(file->lineStart(lastLine))});
            } else {
                scanner.scanOne();
            }
        }
    }

private:
    // The main file is depth 0, so at most 64 included files can be nested below it.
    static constexpr int maxIncludeDepth = 64;

    // An error about a whole file, which has no line.
    void fileError(const std::string& path, const std::string& message) {
        Location nowhere;
        diagnostics_.error(nowhere, message);
        // The error just added is taken to be the last one, and it is given the file's name in
        // place of a location.
        diagnostics_.errors().back().file = path;
    }

    // Reads the file's tokens next, before the rest of the file that includes it.
    void openFile(const std::string& path, std::string text, int depth) {
        std::string lowered = lowerText(text);
        files_.push_back(SourceFile{path, std::move(text), std::move(lowered), {0}});
        SourceFile& file = files_.back();
        for (size_t i = 0; i < file.text.size(); ++i)
            if (file.text[i] == '\n') file.lineStarts.push_back(i + 1);
        // A UTF-8 byte order mark, as some editors write, is not part of the program.
        file.textStart = file.text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        // Pushed on top, so this file is scanned until it ends, and the file that includes it
        // resumes afterwards.
        scanners_.push_back(FileScanner{this, &file, file.textStart, depth});
    }

    struct FileScanner {
        Lexer* lexer;
        SourceFile* file;
        size_t pos;
        int depth;  // of includes

        char peek(size_t ahead = 0) const {
            size_t at = pos + ahead;
            // Past the end this gives '\0', which no digit or name test accepts, so those loops
            // stop without calling atEnd.
            return at < file->text.size() ? file->text[at] : '\0';
        }
        bool atEnd() const { return pos >= file->text.size(); }
        void advance() { ++pos; }
        Location here() const { return Location{file, static_cast<uint32_t>(pos)}; }
        // The text from start up to the current position, of the source or of its lower-case copy.
        TextRef slice(const std::string& text, size_t start) const {
            // A view, not a copy. It stays valid as long as the SourceFile in files_ does.
            return TextRef(std::string_view(text).substr(start, pos - start));
        }

        // Scans what starts at the current character: a token, a line break, blanks or a comment.
        void scanOne() {
            char c = peek();
            if (c == '\n') {
                // The Newline is made before the advance, so its location is the '\n' itself. A
                // ';' comment stops short of the '\n' for the same reason: the line break still
                // gives a Newline.
                lexer->newline(here());
                advance();
            } else if (c == ' ' || c == '\t' || c == '\r') {
                advance();
            } else if (c == ';') {
                while (!atEnd() && peek() != '\n') advance();
            } else if (c == ':') {
                // The location is taken before the advance, so it points at the colon.
                Token t = make(Tok::Colon);
                advance();
                lexer->push(t);
            } else if (c == '"') {
                scanString();
            } else if (isLetter(c)) {
                scanName();
            } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
                scanNumber();
            } else if (c == '.' && isLetter(peek(1)) && (lexer->atLineStart() || lexer->afterJump())) {
                Token t = make(Tok::Label);
                advance();
                size_t start = pos;
                while (!atEnd() && isNameChar(peek())) advance();
                // The label's text leaves out the dot and is lower case.
                t.text = slice(file->lowered, start);
                lexer->push(t);
            } else if (c == '$' && std::isxdigit(static_cast<unsigned char>(peek(1)))) {
                scanRadix(16);
            } else if (c == '%' && (peek(1) == '0' || peek(1) == '1')) {
                scanRadix(2);
            } else {
                scanOperator();
            }
        }

        Token make(Tok kind) const {
            Token t;
            t.kind = kind;
            t.loc = here();
            return t;
        }

        void scanString() {
            Token t = make(Tok::String);
            advance();
            size_t start = pos;
            while (!atEnd() && peek() != '"' && peek() != '\n') advance();
            // The text keeps its case and has no escapes. An unclosed string still yields a token
            // holding the rest of the line, and the '\n' is left for scanOne.
            t.text = slice(file->text, start);
            if (peek() == '"') advance();
            else lexer->diagnostics_.error(t.loc, "string literal is not closed on its line");
            lexer->push(t);
        }

        void scanName() {
            Token t = make(Tok::Ident);
            size_t start = pos;
            while (!atEnd() && isNameChar(peek())) advance();
            // The suffix is not part of the text. "p.Point" gives text "p", tag '.' and
            // typeNameSize 5, and "count%" gives text "count" with tag '%'.
            t.text = slice(file->lowered, start);
            char c = peek();
            if (c == '%' || c == '#' || c == '$') {
                t.tag = c;
                advance();
            } else if (c == '.' && isLetter(peek(1))) {
                advance();
                t.tag = '.';
                size_t typeStart = pos;
                while (!atEnd() && isNameChar(peek())) advance();
                t.typeNameSize = static_cast<uint32_t>(pos - typeStart);
            }
            // The lookup ignores the suffix, so a keyword written with one is still a keyword
            // token and carries the tag.
            auto keyword = keywordTable().find(t.text);
            if (keyword != keywordTable().end()) {
                t.kind = Tok::Keyword;
                t.keyword = keyword->second;
                // Include is expanded only where a statement starts, at a line start or after a
                // colon. Anywhere else it stays a keyword token for the parser.
                if (t.keyword == Kw::Include && lexer->atStatementStart()) {
                    include();
                    return;
                }
            }
            lexer->push(t);
        }

        void include() {
            while (!atEnd() && (peek() == ' ' || peek() == '\t')) advance();
            if (peek() != '"') {
                lexer->diagnostics_.error(here(), "expected a file name in double quotes after 'Include'");
                return;
            }
            Location nameLoc = here();
            advance();
            size_t start = pos;
            while (!atEnd() && peek() != '"' && peek() != '\n') advance();
            std::string name = file->text.substr(start, pos - start);
            if (peek() != '"') {
                lexer->diagnostics_.error(nameLoc, "string literal is not closed on its line");
                return;
            }
            advance();
            // The name is written as programs write paths: `\` separates folders and case does not matter.
            std::string spelled = name;
            std::replace(spelled.begin(), spelled.end(), '\\', '/');
            // An absolute name is used as it stands. A relative one is taken from the folder of
            // the including file, whose path is itself a normalized key.
            std::string path = resolveProgramPath(spelled.empty() || spelled[0] == '/' ? spelled
                                                                                     : directoryOf(file->path) + spelled);
            std::string key = normalizePath(path);
            // A file already included is skipped without a message, before the depth check. The
            // key is recorded only after the read succeeds, so an unreadable file is reported at
            // each Include that names it.
            if (lexer->included_.count(key)) return;
            if (depth >= maxIncludeDepth) {
                lexer->diagnostics_.error(nameLoc, "includes are nested too deeply");
                return;
            }
            std::string text;
            if (!lexer->reader_(path, text)) {
                lexer->diagnostics_.error(nameLoc, "cannot read included file '" + name + "'");
                return;
            }
            if (text.size() > largestSourceFile) {
                lexer->diagnostics_.error(nameLoc, tooLargeMessage(name));
                return;
            }
            lexer->included_.insert(key);
            lexer->openFile(key, std::move(text), depth + 1);
        }

        void scanNumber() {
            Token t = make(Tok::Int);
            size_t start = pos;
            bool isFloat = false;
            while (isDigit(peek())) advance();
            if (peek() == '.' && isDigit(peek(1))) {
                isFloat = true;
                advance();
                while (isDigit(peek())) advance();
            } else if (peek() == '.' && !isLetter(peek(1))) {
                isFloat = true;  // "1." is a float
                advance();
            }
            if ((peek() == 'e' || peek() == 'E') &&
                (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
                isFloat = true;
                advance();
                if (peek() == '+' || peek() == '-') advance();
                while (isDigit(peek())) advance();
            }
            std::string digits = file->text.substr(start, pos - start);
            if (isFloat) {
                t.kind = Tok::Float;
                t.floatValue = std::strtof(digits.c_str(), nullptr);
            } else {
                // Up to 2147483648, so that -2147483648 can be written.
                uint64_t value = 0;
                bool tooLarge = false;
                for (char d : digits) {
                    value = value * 10 + static_cast<uint64_t>(d - '0');
                    // Resetting the value once it exceeds the limit keeps value * 10 far from
                    // overflowing uint64_t. After that the value means nothing, as the error is
                    // raised. 2147483648 itself passes and, through the casts, is stored as
                    // -2147483648.
                    if (value > 2147483648u) tooLarge = true, value = 0;
                }
                if (tooLarge) lexer->diagnostics_.error(t.loc, "integer constant " + digits + " is too large");
                t.intValue = static_cast<int32_t>(static_cast<uint32_t>(value));
            }
            if (isLetter(peek()) || peek() == '_') {
                // The error points at the first letter. The letters are skipped so they do not
                // become a name, and the number is still pushed.
                lexer->diagnostics_.error(here(), "a number must not run into a name");
                while (isNameChar(peek())) advance();
            }
            lexer->push(t);
        }

        void scanRadix(int radix) {
            Token t = make(Tok::Int);
            advance();
            uint64_t value = 0;
            bool tooLarge = false;
            while (true) {
                char c = peek();
                int digit;
                if (isDigit(c)) digit = c - '0';
                else if (radix == 16 && lower(c) >= 'a' && lower(c) <= 'f') digit = lower(c) - 'a' + 10;
                else break;
                // In binary a '2' or higher ends the number: "%102" gives 2, and then "2" is
                // scanned as a number of its own.
                if (digit >= radix) break;
                value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
                // 32 bits as unsigned: "$FFFFFFFF" passes the check and is stored as -1.
                if (value > 0xFFFFFFFFu) tooLarge = true, value = 0;
                advance();
            }
            if (tooLarge) lexer->diagnostics_.error(t.loc, "integer constant is wider than 32 bits");
            t.intValue = static_cast<int32_t>(static_cast<uint32_t>(value));
            lexer->push(t);
        }

        void scanOperator() {
            // Each pair as written, then as it is known.
            static const char* const pairs[][2] = {{"<>", "<>"}, {"<=", "<="}, {">=", ">="},
                                                   {"=<", "<="}, {"=>", ">="}, {"><", "<>"}};
            Token t = make(Tok::Op);
            for (const auto& pair : pairs) {
                // Past the end, peek gives '\0', which matches no pair. Each pair is mapped to its
                // known text, so "=<" yields "<=".
                if (peek() == pair[0][0] && peek(1) == pair[0][1]) {
                    t.text = pair[1];
                    advance();
                    advance();
                    lexer->push(t);
                    return;
                }
            }
            char c = peek();
            static const char singles[] = "+-*/^=<>()[],\\~";
            // strchr finds the terminator when it is asked for '\0', so a NUL byte would be taken
            // as an operator. It is reported as unexpected instead.
            const char* single = c == '\0' ? nullptr : std::strchr(singles, c);
            if (single) {
                // The view points into the static singles array, so it lasts as long as the
                // program.
                t.text = TextRef(std::string_view(single, 1));
                advance();
                lexer->push(t);
                return;
            }
            unsigned char byte = static_cast<unsigned char>(c);
            // Printable ASCII is shown quoted. Any other byte is shown by its number, for example
            // "byte 200".
            std::string shown = (byte >= 32 && byte < 127) ? "'" + std::string(1, c) + "'"
                                                          : "byte " + std::to_string(byte);
            lexer->diagnostics_.error(here(), "unexpected character " + shown);
            // Advancing past the bad byte lets scanning go on.
            advance();
        }
    };

    void push(const Token& token) {
        out_.push_back(token);
        last_ = token;
        madeAny_ = true;
    }

    void newline(const Location& loc) {
        // Blank lines, comment lines and file ends give one Newline between statements. Before any
        // token, a Newline is still made.
        if (madeAny_ && last_.kind == Tok::Newline) return;
        Token t;
        t.kind = Tok::Newline;
        t.loc = loc;
        push(t);
    }

    bool atLineStart() const { return !madeAny_ || last_.kind == Tok::Newline; }
    bool atStatementStart() const { return atLineStart() || last_.kind == Tok::Colon; }
    // "Goto .name" may write the label as it is defined.
    bool afterJump() const {
        if (!madeAny_ || last_.kind != Tok::Keyword) return false;
        Kw k = last_.keyword;
        return k == Kw::Goto || k == Kw::Gosub || k == Kw::Restore;
    }

    SourceReader reader_;
    std::deque<SourceFile>& files_;
    Diagnostics& diagnostics_;
    std::vector<Token>& out_;
    // FileScanners live in a deque, so the include that scanOne may run can push a new one without
    // moving the scanner that is running.
    std::deque<FileScanner> scanners_;  // the file being read last, below it the files that include it
    Token last_;  // the last token made: labels, Include and line breaks depend on it
    bool madeAny_ = false;
    // The normalized keys of every file opened, the main one included.
    std::set<std::string> included_;
};

TokenStream::TokenStream(const std::string& path, const std::string* text, SourceReader reader,
                         std::deque<SourceFile>& files, Diagnostics& diagnostics)
    : lexer_(std::make_unique<Lexer>(reader, files, diagnostics, buffer_)) {
    lexer_->start(path, text);
}

// Defined here, where Lexer is complete, because unique_ptr needs the full type to delete it.
TokenStream::~TokenStream() = default;

void TokenStream::scanMore() { lexer_->scanMore(); }


std::vector<Token> tokenizeProgram(const std::string& path, const std::string* text, SourceReader reader,
                                   std::deque<SourceFile>& files, Diagnostics& diagnostics) {
    TokenStream stream(path, text, reader, files, diagnostics);
    std::vector<Token> tokens;
    // The tokens are collected through Eof, which is kept as the last one.
    do tokens.push_back(stream.next()); while (tokens.back().kind != Tok::Eof);
    return tokens;
}

}  // namespace vorn
