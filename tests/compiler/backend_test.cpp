// The shapes that are hard on a register allocator and an optimiser, each run four ways (plain and
// optimised, release and debug) with the log it must give; and division by constants, which the optimiser
// turns into multiplications, against the processor's own division.
#include <gtest/gtest.h>

#include <cstdint>

#include "compile_helpers.h"

namespace {

// What one run produced: the DebugLog lines in order, and the runtime's messages, where errors
// appear with a "serious" prefix.
struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> messages;
};

// This compiles with the given options, links and runs. On a compile error it records a failure
// with the first error and returns an empty outcome, so the caller's log comparison fails too
// rather than passing on nothing.
Outcome run(const std::string& source, bool debug, bool optimize) {
    vorn::CompileOptions options;
    options.debug = debug;
    options.optimize = optimize;
    vorn::CompileResult result = vorn::compileText("test.vb", source, registeredNames(), options);
    if (!result.ok()) {
        ADD_FAILURE() << result.errors[0].text();
        return {};
    }
    LinkedRun linked(result.image);
    // A failed link is only recorded; the image is still run and its log compared.
    EXPECT_TRUE(linked.linked());
    linked.run();
    return {linked.log(), linked.messages()};
}

// The name labels failures; log is the exact DebugLog output that every build of the source must
// give.
struct Case {
    const char* name;
    const char* source;
    std::vector<std::string> log;
};

// The expected logs can be traced by hand. In the Goto case, s starts at 10 with i becoming 11,
// because the jump skips the first s + 100. Four full passes then add 111 + 112 + 113 + 114,
// giving s 460 with i 15. In the Gosub case, total goes 1, 5, 14, then doubles to 28 when n
// reaches 3, then 44 and 69. The final Gosub makes it 138.
const Case cases[] = {
    {"many values live across calls in a loop",
     "Function bump(v)\n    Return v + 1\nEnd Function\n"
     "a = 1 : b = 2 : c = 3 : d = 4 : e = 5 : f = 6 : g = 7 : h = 8 : k = 9 : m = 10\n"
     "x# = 0.5 : y# = 1.5 : z# = 2.5 : w# = 3.5 : u# = 4.5 : v# = 5.5 : q# = 6.5 : r# = 7.5 : s# = 8.5\n"
     "For i = 1 To 3\n"
     "    a = bump(a) : b = bump(b) + a : c = c + b : d = d + c : e = e + d : f = f + e : g = g + f\n"
     "    h = h + g : k = k + h : m = m + k\n"
     "    x = x + 1 : y = y + x : z = z + y : w = w + z : u = u + w : v = v + u : q = q + v : r = r + q : s = s + r\n"
     "Next\n"
     "DebugLog a + \" \" + b + \" \" + c + \" \" + d + \" \" + e + \" \" + f + \" \" + g + \" \" + h + \" \" + k + \" \" + m\n"
     "DebugLog x + \" \" + y + \" \" + z + \" \" + w + \" \" + u + \" \" + v + \" \" + q + \" \" + r + \" \" + s\n",
     {"4 14 31 60 106 175 274 411 595 836", "3.5 9.0 20.0 40.0 73.5 126.0 204.0 315.0 467.5"}},
    {"Gosub from a loop, nested",
     "total = 0 : n = 0\n"
     "For i = 1 To 5 : Gosub add : Next\n"
     "DebugLog \"total \" + total + \" n \" + n\n"
     "Gosub twice\n"
     "DebugLog \"after \" + total\n"
     "End\n"
     ".add\n    n = n + 1\n    total = total + i * n\n    If n = 3 Then Gosub twice\nReturn\n"
     ".twice\n    total = total * 2\nReturn\n",
     {"total 69 n 5", "after 138"}},
    {"Goto into the middle of loops",
     "Dim squares(10)\n"
     "Function fill()\n    For k = 0 To 10 : squares(k) = k * k : Next\nEnd Function\n"
     "fill\n"
     "i = 10 : s = 0\n"
     "Goto inside\n"
     "While i < 15\n    s = s + 100\n.inside\n    s = s + i\n    i = i + 1\nWend\n"
     "j = 5 : t = 0\n"
     "Goto middle\n"
     "For j = 0 To 10\n    t = t + 1000\n.middle\n    t = t + squares(j)\nNext\n"
     "DebugLog \"s \" + s + \" i \" + i + \" t \" + t + \" j \" + j\n",
     {"s 460 i 15 t 5355 j 11"}},
    {"Select on ints, floats and strings",
     "For i = 1 To 4\n"
     "    Select i * 2\n    Case 2, 8 : r$ = r$ + \"a\"\n    Case 4 : r$ = r$ + \"b\"\n    Default : r$ = r$ + \"c\"\n"
     "    End Select\n"
     "Next\n"
     "f# = 2.5\n"
     "Select f\nCase 1.5 : r = r + \"?\"\nCase 2.5 : r = r + \"f\"\nEnd Select\n"
     "Select r\nCase \"abcaf\" : r = r + \"!\"\nDefault : r = r + \"?\"\nEnd Select\n"
     "DebugLog r\n",
     {"abcaf!"}},
    {"For Each deleting the current object and others",
     "Type Item\n    Field v\nEnd Type\n"
     "For k = 1 To 6 : it.Item = New Item : it\\v = k : Next\n"
     "For it.Item = Each Item\n    If it\\v Mod 2 = 0 Then Delete it\nNext\n"
     "For it.Item = Each Item\n    If it\\v = 3 Then Delete After it : Delete First Item\nNext\n"
     "s = 0\nFor it.Item = Each Item : s = s * 10 + it\\v : Next\n"
     "DebugLog \"left \" + s\n",
     {"left 3"}},
    {"a loop whose array is dimensioned again inside it",
     "Dim a(3)\n"
     "Function grow(n)\n    Dim a(n)\n    a(n) = n\nEnd Function\n"
     "t = 0\n"
     "For i = 4 To 8\n    t = t + a(i - 1)\n    grow i\n    t = t + a(i) * 10\nNext\n"
     "DebugLog \"t \" + t\n",
     {"t 322"}},
    // Release builds take these functions' bodies in place of their calls: into a loop, beside a Gosub and
    // a Goto, with the caller's variables named like the callee's, returning from inside a loop and a
    // Select; fib sums its own results, tree calls itself twice, depth recurses twenty thousand calls deep.
    {"calls that take the body in place",
     "Global calls\n"
     "Function clamp(v, lo, hi)\n    If v < lo Then Return lo\n    If v > hi Then Return hi\n    Return v\nEnd Function\n"
     "Function fib(n)\n    If n < 2 Then Return n\n    Return fib(n - 1) + fib(n - 2)\nEnd Function\n"
     "Function tree(a, b)\n    If a < 2 Then Return b + a\n    Return tree(a - 1, b Xor 5) - tree(a - 2, b + 1)\nEnd Function\n"
     "Function depth(n)\n    If n = 0 Then Return 0\n    Return depth(n - 1) + 1\nEnd Function\n"
     "Function pick(n)\n    Local i, total\n    calls = calls + 1\n"
     "    For i = 1 To 10\n        total = total + i\n        If total > n Then Return i\n    Next\n"
     "    Select n And 3\n    Case 0 : Return -1\n    Case 1 : total = total * 2\n    End Select\n    Return total\nEnd Function\n"
     "i = 7 : total = 100 : n = 3\n"
     "For k = 0 To 9\n"
     "    s = s + clamp(k * 3, 4, 15)\n    p = p * 3 + pick(k * 7)\n"
     "    If k = 4 Then Gosub twice\n    If k = 6 Then Goto later\n    n = n + pick(n)\n.later\n"
     "Next\n"
     "DebugLog \"s \" + s + \" p \" + p + \" i \" + i + \" total \" + total + \" n \" + n + \" calls \" + calls + \" k \" + k\n"
     "DebugLog \"fib \" + fib(20) + \" tree \" + tree(12, 0) + \" depth \" + depth(20000)\n"
     "End\n"
     ".twice\n    p = pick(p) * 2 + clamp(p, 0, 1000)\nReturn\n",
     {"s 110 p 91672 i 7 total 100 n 110 calls 20 k 10", "fib 6765 tree 64 depth 20000"}},
    // Strings and objects go in and out of functions with their references counted; an object function
    // returns Null as a constant.
    {"string and object parameters and results",
     "Type Box\n    Field v\nEnd Type\n"
     "Function twice$(s$)\n    s = s + \".\"\n    Return s + s\nEnd Function\n"
     "Function bigger.Box(b.Box, by)\n    If b = Null Then Return Null\n    b\\v = b\\v + by\n    Return b\nEnd Function\n"
     "RuntimeStats\n"
     "t$ = \"a\"\n"
     "For k = 1 To 3\n"
     "    t = Left(twice(t), 9)\n    bx.Box = New Box\n    bx = bigger(bigger(bx, k), k)\n    sum = sum + bx\\v\n"
     "    Delete bx\n    bx = Null\n    If bigger(bx, 1) = Null Then sum = sum + 100\n"
     "Next\n"
     "DebugLog t + \" \" + sum\n"
     "t = \"\"\n"
     "RuntimeStats\n",
     {"Active strings :0", "Active objects :0", "Unreleased objs:0", "a.a..a.a. 312", "Active strings :0",
      "Active objects :0", "Unreleased objs:0"}},
};

// Every case runs in four builds, debug and release, each plain and optimised, and must give the
// same log in each.
TEST(Backend, HardShapesGiveTheSameLogEveryWay) {
    for (const Case& c : cases) {
        for (bool debug : {false, true}) {
            for (bool optimize : {false, true}) {
                Outcome r = run(c.source, debug, optimize);
                EXPECT_EQ(r.log, c.log) << c.name << (debug ? " (debug" : " (release") << (optimize ? ", optimised)" : ", plain)");
                // rfind with a start position of 0 can only match at the beginning, so this is a
                // starts-with test on "serious".
                for (const std::string& m : r.messages) EXPECT_EQ(m.rfind("serious", 0), std::string::npos) << c.name << ": " << m;
            }
        }
    }
}

// A runtime error in the middle of a string expression ends the run with its message, whatever temporaries
// the expression held, the same way on both paths; Mod by zero is the processor's fault when inlined.
TEST(Backend, RuntimeErrorsAmongStringTemporaries) {
    // Each expression has built the "a" and Str(7) string temporaries before it divides by z,
    // which is zero. The DebugLog is never reached, so the log must stay empty.
    const char* sources[] = {
        "z = 0 : s$ = \"a\" + Str(7) + (10 / z) + \"b\"\nDebugLog s\n",
        "z = 0 : s$ = \"a\" + Str(7) + (10 Mod z) + \"b\"\nDebugLog s\n",
    };
    for (const char* source : sources) {
        for (bool debug : {false, true}) {
            for (bool optimize : {false, true}) {
                Outcome r = run(source, debug, optimize);
                EXPECT_TRUE(r.log.empty()) << source;
                ASSERT_FALSE(r.messages.empty()) << source;
                // The error must be the last message in all four builds, for both / and Mod.
                EXPECT_EQ(r.messages.back(), "serious: Integer divide by zero") << source;
            }
        }
    }
}

// This gives the host's expected results without its overflow trap. Dividing by -1 is done as
// unsigned negation, so INT32_MIN / -1 wraps to INT32_MIN (0u - 0x80000000 is 0x80000000). The
// remainder by -1 is 0. Every other pair uses C++ division, which truncates toward zero, with the
// remainder taking the dividend's sign.
int32_t divided(int32_t n, int32_t d) { return d == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n / d; }
int32_t remainder(int32_t n, int32_t d) { return d == -1 ? 0 : n % d; }

TEST(Backend, DivisionByConstantsMatchesTheProcessor) {
    const int32_t dividends[] = {INT32_MIN, INT32_MIN + 1, -1000001, -65537, -65536, -100, -7, -6, -1, 0, 1, 5,
                                 6, 7, 99, 100, 65535, 65536, 1000003, 123456789, INT32_MAX - 1, INT32_MAX};
    // With INT32_MIN among the dividends and -1 among the divisors, the one pair whose true
    // quotient does not fit in 32 bits is covered.
    const int32_t divisors[] = {1, -1, 2, 3, 5, 6, 7, 10, 16, 25, 100, 125, 641, 1000, 65536, 1 << 30, INT32_MAX,
                                -2, -3, -7, -16, -1000, -(1 << 30), INT32_MIN + 1, INT32_MIN};
    // Each dividend follows a 1; a 0 ends the list.
    std::string source = "Repeat\n    Read more\n    If more = 0 Then Exit\n    Read n\n";
    for (int32_t d : divisors) {
        std::string literal = d == INT32_MIN ? "-2147483648" : std::to_string(d);
        // Each divisor is written as a literal, so the compiled program divides by a constant. The
        // parentheses make the division happen before the string concatenation.
        source += "    DebugLog (n / " + literal + ") + \" \" + (n Mod " + literal + ")\n";
    }
    source += "Forever\n";
    // The source reads one marker and one dividend per pass, then prints one line per divisor,
    // until it reads the closing 0.
    for (int32_t n : dividends) source += "Data 1, " + std::to_string(n) + "\n";
    source += "Data 0\n";
    std::vector<std::string> expected;
    // The expected lines are ordered by dividend, then by divisor, matching the order in which the
    // program prints them: 22 dividends × 25 divisors give 550 lines.
    for (int32_t n : dividends)
        for (int32_t d : divisors) expected.push_back(std::to_string(divided(n, d)) + " " + std::to_string(remainder(n, d)));
    // Only release builds are tried here, plain and optimised, each compared line by line with the
    // host's division.
    for (bool optimize : {false, true}) EXPECT_EQ(run(source, false, optimize).log, expected) << (optimize ? "optimised" : "plain");
}

}  // namespace
