// The script format of VORN_INPUT and VORN_RECORD: what each line means, what a bad line says, and that a
// recording's lines read back as the events written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_script.h"

namespace {

// Two events match only when frame, read, kind, code, character, position and wheel units all
// agree; fields that an event's kind does not use must still be equal, so a parser that leaves
// stray values in them fails the match.
bool sameEvent(const ScriptedEvent& a, const ScriptedEvent& b) {
    const InputEvent& x = a.event;
    const InputEvent& y = b.event;
    return a.frame == b.frame && a.read == b.read && x.kind == y.kind && x.code == y.code &&
           x.character == y.character && x.x == y.x && x.y == y.y && x.units == y.units;
}

// Only the kind is given to InputEvent, and every other field keeps what that brace initialisation
// leaves, so expected events differ only in what the helpers and the test then set.
ScriptedEvent at(int frame, int read, InputEvent::Kind kind) { return {frame, read, InputEvent{kind}}; }

// Works on a copy and returns it. The character defaults to 0 because down, up, press and release
// lines carry none; a type line sets both the key that types it and the character itself.
ScriptedEvent withCode(ScriptedEvent event, int code, int character = 0) {
    event.event.code = code;
    event.event.character = character;
    return event;
}

TEST(InputScript, EveryEventOfTheFormat) {
    // Covers the layout cases: a whole comment line, a blank line, a trailing comment, a CRLF
    // ending, leading spaces, a tab between frame and event, and a '#' inside type text that is
    // typed instead of starting a comment.
    const char script[] =
        "# a comment line, then a blank one\n"
        "\n"
        "0 down 57   # a comment after an event\n"
        "3:2 up 57\r\n"
        "4 type A b#\n"
        "  5 mouse 10 -3\n"
        "5 press 1\n"
        "6\trelease 3\n"
        "7 wheel -1.5\n"
        "7 reset\n";
    std::vector<ScriptedEvent> events;
    ScriptProblem problem;
    ASSERT_TRUE(parseInputScript(script, events, problem)) << problem.line << ": " << problem.text;

    ScriptedEvent mouse = at(5, 0, InputEvent::MouseMove);
    mouse.event.x = 10;
    mouse.event.y = -3;
    ScriptedEvent wheel = at(7, 0, InputEvent::Wheel);
    // -1.5 notches is expected as -180 units, which is 120 units a notch: -1.5 × 120 = -180.
    wheel.event.units = -180;
    const std::vector<ScriptedEvent> expected = {
        withCode(at(0, 0, InputEvent::KeyDown), 57),
        withCode(at(3, 2, InputEvent::KeyUp), 57),
        withCode(at(4, 0, InputEvent::Type), 30, 'A'),  // Shift's character comes from the A key
        withCode(at(4, 0, InputEvent::Type), 57, ' '),
        withCode(at(4, 0, InputEvent::Type), 48, 'b'),
        withCode(at(4, 0, InputEvent::Type), 4, '#'),  // a type line's text runs to the end of the line
        mouse,
        withCode(at(5, 0, InputEvent::ButtonPress), 1),
        withCode(at(6, 0, InputEvent::ButtonRelease), 3),
        wheel,
        at(7, 0, InputEvent::Reset),
    };
    // The size is checked first so the loop never indexes past the parsed events; the one type
    // line 'A b#' has to give four events, one per character, the space included.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(sameEvent(events[i], expected[i])) << "event " << i << ": " << scriptLine(events[i]);
}

TEST(InputScript, BadLinesAreNamedWithWhatIsWrong) {
    struct Case {
        const char* script;
        int line;
        const char* problem;
    } cases[] = {
        {"x down 1\n", 1, "a line starts with FRAME or FRAME:READ"},
        {"-1 down 1\n", 1, "a line starts with FRAME"},
        {"1:0 down 1\n", 1, "READ from 1"},
        {"# fine\n1\n", 2, "no event after the frame"},
        {"1 jump 2\n", 1, "unknown event 'jump'"},
        {"1 down 256\n", 1, "down needs one key code from 1 to 255"},
        {"1 up\n", 1, "up needs one key code"},
        {"1 down 2 3\n", 1, "down needs one key code"},
        {"1 press 4\n", 1, "press needs one button: 1, 2 or 3"},
        {"1 mouse 1\n", 1, "mouse needs two whole numbers"},
        {"1 wheel x\n", 1, "wheel needs one number of notches"},
        {"1 reset 2\n", 1, "reset takes nothing more"},
        {"1 type\n", 1, "type needs the text to type"},
        {"1 type \xc3\xa9\n", 1, "no key types character 195"},
        {"5 down 1\n4 down 2\n", 2, "frames never go back"},
        {"5:3 down 1\n5:2 down 2\n", 2, "frames never go back"},
    };
    // Each case checks three things: the parse fails, the line named is the one at fault (2 when a
    // comment or an earlier good event comes first), and the message contains the expected phrase
    // as a substring, so a message may add more after it.
    for (const Case& c : cases) {
        std::vector<ScriptedEvent> events;
        ScriptProblem problem;
        EXPECT_FALSE(parseInputScript(c.script, events, problem)) << c.script;
        EXPECT_EQ(problem.line, c.line) << c.script;
        EXPECT_NE(problem.text.find(c.problem), std::string::npos) << c.script << " gave: " << problem.text;
    }
}

// What a recording writes reads back as the same events, the awkward characters and wheel steps included.
TEST(InputScript, RecordedLinesReadBackAsWritten) {
    // Frames and reads only rise down this list, because parsing rejects a line whose frame or
    // read goes back.
    std::vector<ScriptedEvent> written = {
        withCode(at(0, 1, InputEvent::KeyDown), 200),
        withCode(at(2, 7, InputEvent::Type), 57, ' '),
        withCode(at(2, 7, InputEvent::Type), 4, '#'),
        withCode(at(12, 3, InputEvent::ButtonRelease), 2),
        at(12, 3, InputEvent::Reset),
    };
    // Besides the whole notch of 120, these unit counts (1, -7, 125, 123457) are not whole
    // notches, so the round trip shows scriptLine writes wheel amounts that parse back to the same
    // units.
    for (int units : {1, -7, 120, 125, 123457}) {
        ScriptedEvent wheel = at(40, 1, InputEvent::Wheel);
        wheel.event.units = units;
        written.push_back(wheel);
    }
    ScriptedEvent mouse = at(41, 2, InputEvent::MouseMove);
    mouse.event.x = 639;
    mouse.event.y = 0;
    written.push_back(mouse);

    std::string recording;
    // One line per event, each ended by a newline, as a recording file holds them.
    for (const ScriptedEvent& event : written) recording += scriptLine(event) + "\n";
    std::vector<ScriptedEvent> read;
    ScriptProblem problem;
    ASSERT_TRUE(parseInputScript(recording, read, problem)) << problem.line << ": " << problem.text << "\n" << recording;
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) EXPECT_TRUE(sameEvent(read[i], written[i])) << scriptLine(written[i]);
}

}  // namespace
