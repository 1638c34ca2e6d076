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
