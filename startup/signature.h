// Signature notation of registered commands ("%KeyDown%key", "#Rnd#from#to=0") and the names compiled code
// uses to refer to registered symbols.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SignatureParameter {
    char type;                 // '%' int, '#' float, '$' string
    std::string name;
    bool hasDefault = false;
    std::string defaultValue;  // an integer literal, or the empty text for ""
};

struct Signature {
    char result = 0;           // 0 nothing, '%' int, '#' float, '$' string
    std::string name;          // as written: "KeyDown"
    std::vector<SignatureParameter> parameters;
};

// Reads the notation piece by piece, at compile time as well as at run time:
// signature = [tag] name {tag param ["=" default]}, default = '""' | ["-"] digits.
class SignatureReader {
public:
    struct Parameter {
        char type = 0;
        std::string_view name;
        bool hasDefault = false;
        std::string_view defaultValue;
    };

    constexpr explicit SignatureReader(std::string_view text) : text_(text) {}

    static constexpr bool isTag(char c) { return c == '%' || c == '#' || c == '$'; }

    // The result tag, or 0 for a command without a result. Read first.
    constexpr char result() { return pos_ < text_.size() && isTag(text_[pos_]) ? text_[pos_++] : 0; }

    // The command's name; empty when the text does not start with one. Read after the result.
    constexpr std::string_view name() {
        if (pos_ >= text_.size() || !isAlpha(text_[pos_])) return {};
        return word(false);
    }

    constexpr bool atEnd() const { return pos_ >= text_.size(); }

    // The next parameter; false when the text does not follow the notation. A parameter without a default
    // after one with a default does not either.
    constexpr bool parameter(Parameter& p) {
        p = Parameter();
        if (atEnd() || !isTag(text_[pos_])) return false;
        p.type = text_[pos_++];
        if (atEnd() || !isAlpha(text_[pos_])) return false;
        p.name = word(true);
        if (!atEnd() && text_[pos_] == '=') {
            ++pos_;
            p.hasDefault = true;
            if (text_.substr(pos_, 2) == "\"\"") {
                pos_ += 2;
            } else {
                size_t start = pos_;
                if (!atEnd() && text_[pos_] == '-') ++pos_;
                if (atEnd() || !isDigit(text_[pos_])) return false;
                while (!atEnd() && isDigit(text_[pos_])) ++pos_;
                p.defaultValue = text_.substr(start, pos_ - start);
            }
            defaultsStarted_ = true;
        } else if (defaultsStarted_) {
            return false;
        }
        return true;
    }

private:
    static constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static constexpr bool isAlnum(char c) { return isAlpha(c) || isDigit(c); }

    constexpr std::string_view word(bool underscores) {
        size_t start = pos_;
        while (!atEnd() && (isAlnum(text_[pos_]) || (underscores && text_[pos_] == '_'))) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    std::string_view text_;
    size_t pos_ = 0;
    bool defaultsStarted_ = false;
};

// Parses a command signature; nullopt when the text does not follow the notation or is an internal name.
std::optional<Signature> parseSignature(std::string_view text);

// The name compiled code links against: "_vnStrLoad" -> "__vnStrLoad", "%KeyDown%key" -> "_fkeydown".
std::string linkerName(std::string_view registered);

// The bare command name, for messages: "%KeyDown%key" -> "KeyDown", "_vnStrLoad" -> "_vnStrLoad".
std::string commandName(std::string_view registered);

// How a command is written in a program, as messages and the reference show it: parameters carry their
// type tags, those that may be left off stand in brackets with their defaults, and a command with a result
// is written as a function with its result tag. "DrawImage image, x, y [, frame = 0]",
// "Rnd#(from# [, to# = 0])", "MilliSecs()", "Cls".
std::string formatSignature(const Signature& signature);
