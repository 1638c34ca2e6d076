/*
 * Parses text scripts into lists of ScriptedEvent and writes single events back as script lines.
 * parseInputScript splits the script into lines, strips a trailing carriage return and hands each
 * line to parseLine. parseLine reads the FRAME or FRAME:READ position and looks the event word up
 * in eventWords. A type line then becomes one event per character, and any other line has its
 * arguments checked by readArguments. After each line the first new event is compared with the
 * event before it, and the first problem stops parsing with its line number. scriptLine uses the
 * same word table and units per notch as the parser.
 */
#include "input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "input/us_layout.h"

namespace {

// Wheel units per notch: 1.5 notches are stored as 180 units.
constexpr int unitsPerNotch = 120;
constexpr int lastKeyCode = 255;
constexpr int lastButton = 3;
// Largest notch count accepted either way; 1e6 × 120 = 1.2e8 stays well inside int.
constexpr double mostNotches = 1e6;

struct EventWord {
    const char* word;
    InputEvent::Kind kind;
};

const EventWord eventWords[] = {
    {"down", InputEvent::KeyDown},         {"up", InputEvent::KeyUp},     {"type", InputEvent::Type},
    {"mouse", InputEvent::MouseMove},      {"press", InputEvent::ButtonPress},
    {"release", InputEvent::ButtonRelease}, {"wheel", InputEvent::Wheel}, {"reset", InputEvent::Reset},
};

// Linear search of the word table; a kind without a word gives "?", which scriptLine would write
// as is.
const char* wordOf(InputEvent::Kind kind) {
    for (const EventWord& entry : eventWords)
        if (entry.kind == kind) return entry.word;
    return "?";
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line, split at blanks.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    // >> splits at any whitespace and yields no empty words.
    for (std::string word; in >> word;) found.push_back(word);
    return found;
}

bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops early and fails, "+3" and leading blanks fail
    // because from_chars accepts neither, and values beyond int fail with result_out_of_range.
    return error == std::errc() && stop == end;
}

bool parseIntIn(const std::string& text, int low, int high, int& value) {
    return parseInt(text, value) && value >= low && value <= high;
}

// FRAME or FRAME:READ.
bool parsePosition(const std::string& text, ScriptedEvent& event) {
    // "12" sets only frame, so read stays 0; "12:3" sets both; "12:0" fails because READ starts at
    // 1.
    size_t colon = text.find(':');
    if (colon == std::string::npos) return parseIntIn(text, 0, INT32_MAX, event.frame);
    return parseIntIn(text.substr(0, colon), 0, INT32_MAX, event.frame) &&
           parseIntIn(text.substr(colon + 1), 1, INT32_MAX, event.read);
}

bool parseNotches(const std::string& text, int& units) {
    const char* end = text.data() + text.size();
    double notches = 0;
    auto [stop, error] = std::from_chars(text.data(), end, notches);
    // The negated comparison also rejects NaN, since any comparison with NaN is false; infinities
    // fail the bound too.
    if (error != std::errc() || stop != end || !(std::fabs(notches) <= mostNotches)) return false;
    // Rounded to the nearest unit: 0.5 notches give 60 units, 0.001 notches give 0.
    units = static_cast<int>(std::lround(notches * unitsPerNotch));
    return true;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The typed characters of a type line as events; the problem when a character has no key.
std::string typeEvents(const ScriptedEvent& position, const std::string& text, std::vector<ScriptedEvent>& events) {
    if (text.empty()) return "type needs the text to type";
    for (unsigned char character : text) {
        // Only printable ASCII (32 to 126) is looked up on the US layout; a tab or any byte from
        // 127 up gets 0 and is reported.
        int code = character >= ' ' && character < 127 ? usLayoutKey(character) : 0;
        if (code == 0) return "no key types character " + std::to_string(character);
        // Each copy keeps the line's frame and read, so all characters of one type line share one
        // position.
        ScriptedEvent typed = position;
        typed.event.kind = InputEvent::Type;
        typed.event.code = code;
        typed.event.character = character;
        events.push_back(typed);
    }
    return {};
}

// The arguments of every event but type; the problem when they are wrong.
std::string readArguments(const std::vector<std::string>& args, InputEvent& event) {
    switch (event.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
        if (args.size() == 1 && parseIntIn(args[0], 1, lastKeyCode, event.code)) return {};
        return std::string(wordOf(event.kind)) + " needs one key code from 1 to 255";
    case InputEvent::ButtonPress:
    case InputEvent::ButtonRelease:
        if (args.size() == 1 && parseIntIn(args[0], 1, lastButton, event.code)) return {};
        return std::string(wordOf(event.kind)) + " needs one button: 1, 2 or 3";
    case InputEvent::MouseMove:
        if (args.size() == 2 && parseInt(args[0], event.x) && parseInt(args[1], event.y)) return {};
        return "mouse needs two whole numbers, X and Y";
    case InputEvent::Wheel:
        if (args.size() == 1 && parseNotches(args[0], event.units)) return {};
        return "wheel needs one number of notches";
    case InputEvent::Reset:
        if (args.empty()) return {};
        return "reset takes nothing more";
    // Type never reaches here: parseLine expands it before arguments are read.
    default:
        return {};
    }
}

// One line: nothing for a blank or comment line, else its events; the problem when the line is bad.
std::string parseLine(const std::string& line, std::vector<ScriptedEvent>& events) {
    size_t first = line.find_first_not_of(" \t");
    // Blank lines and lines whose first non-blank is '#' add nothing and are not errors.
    if (first == std::string::npos || line[first] == '#') return {};
    // positionEnd may be npos; substr then takes the rest of the line, and the npos check follows
    // after the position is validated.
    size_t positionEnd = line.find_first_of(" \t", first);
    std::string positionText = line.substr(first, positionEnd - first);
    ScriptedEvent event;
    if (!parsePosition(positionText, event))
        return "a line starts with FRAME or FRAME:READ (whole numbers, READ from 1), not " + quoted(positionText);
    if (positionEnd == std::string::npos) return "no event after the frame";
    size_t wordStart = line.find_first_not_of(" \t", positionEnd);
    if (wordStart == std::string::npos || line[wordStart] == '#') return "no event after the frame";
    // The word ends at a blank, a '#', or the line end, so "12 reset#x" reads the word "reset";
    // min turns npos into the line length.
    size_t wordEnd = std::min(line.find_first_of(" \t#", wordStart), line.size());
    std::string word = line.substr(wordStart, wordEnd - wordStart);
    const EventWord* found = nullptr;
    for (const EventWord& entry : eventWords)
        if (word == entry.word) found = &entry;
    if (!found) return "unknown event " + quoted(word) + " (down, up, type, mouse, press, release, wheel, reset)";
    event.event.kind = found->kind;
    if (found->kind == InputEvent::Type) {
        // The text is everything after the one separator that follows "type", so further blanks
        // and '#' are typed: "3 type  a#" types a space, 'a' and '#'. Without a separator ("3
        // type" or "3 type#x") the text is empty and rejected.
        bool separated = wordEnd < line.size() && isBlank(line[wordEnd]);
        return typeEvents(event, separated ? line.substr(wordEnd + 1) : std::string(), events);
    }
    // For the other events a comment is cut at the first '#' and the rest is split into words.
    std::string rest = line.substr(wordEnd);
    std::string problem = readArguments(words(rest.substr(0, rest.find('#'))), event.event);
    if (problem.empty()) events.push_back(event);
    return problem;
}

}  // namespace

bool parseInputScript(const std::string& script, std::vector<ScriptedEvent>& events, ScriptProblem& problem) {
    // On failure, events keeps everything parsed before the bad line, plus any type events that
    // line added before its bad character.
    events.clear();
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t before = events.size();
        std::string text = parseLine(line, events);
        // Checked only when this line added events and earlier ones exist; the first new event is
        // enough, since one line's events share a position.
        if (text.empty() && before > 0 && events.size() > before) {
            const ScriptedEvent& last = events[before - 1];
            const ScriptedEvent& next = events[before];
            // A read of 0 on the same frame never counts as going back: "5:3" then "5:2" fails,
            // but "5:3" then "5" passes, and so does "5" then "5:1".
            bool back = next.frame < last.frame || (next.frame == last.frame && next.read != 0 && next.read < last.read);
            if (back) text = "frame " + std::to_string(next.frame) + (next.read ? ":" + std::to_string(next.read) : "") +
                             " comes before the line above it: frames never go back";
        }
        if (!text.empty()) {
            problem = {number, text};
            return false;
        }
    }
    return true;
}

std::string scriptLine(const ScriptedEvent& scripted) {
    std::string line = std::to_string(scripted.frame);
    // A read of 0 is written without a colon, the plain FRAME form the parser reads back as read
    // 0.
    if (scripted.read) line += ":" + std::to_string(scripted.read);
    const InputEvent& event = scripted.event;
    line += std::string(" ") + wordOf(event.kind);
    switch (event.kind) {
    case InputEvent::Type: line += " " + std::string(1, static_cast<char>(event.character)); break;
    case InputEvent::MouseMove: line += " " + std::to_string(event.x) + " " + std::to_string(event.y); break;
    case InputEvent::Wheel: {
        // Enough digits for the units to come back exactly.
        char notches[32];
        // For example, 180 units are written as "1.5" and 1 unit as "0.00833333333".
        std::snprintf(notches, sizeof notches, "%.9g", static_cast<double>(event.units) / unitsPerNotch);
        line += " " + std::string(notches);
        break;
    }
    case InputEvent::Reset: break;
    // Keys and buttons write their code.
    default: line += " " + std::to_string(event.code); break;
    }
    return line;
}
