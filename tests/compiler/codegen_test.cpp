// Generated code run in this process: values left in globals after a run, checked against the language's
// rules. Operands come from variables so that the generated instructions, not the constant folder, compute.
#include <gtest/gtest.h>

#include "compile_helpers.h"

namespace {

// Each of the three sources must compile, link and run to completion without any message starting
// with "serious": an explicit End, an empty text and a comment only.
TEST(CodeGen, AProgramThatOnlyEndsRunsAndEnds) {
    for (const char* source : {"End\n", "", "; nothing\n"}) {
        vorn::CompileResult result = compileSource(source);
        ASSERT_TRUE(result.ok());
        LinkedRun run(result.image);
        ASSERT_TRUE(run.linked());
        run.run();
        // rfind(prefix, 0) can only match at position 0, so this is a starts-with test.
        for (const std::string& m : run.messages()) EXPECT_EQ(m.rfind("serious", 0), std::string::npos) << m;
    }
}

struct IntCase {
    const char* expression;
    int32_t value;
};

// a = 7, b = 2, m = -2147483648, z = 0, h# = 2.5, t# = 3.5, q# = 0.1, s$ = "abc", e$ = ""
const IntCase intCases[] = {
    {"a + b * 3", 13},        {"a - b - b", 3},         {"(a + b) * (a - b)", 45},
    {"a / b", 3},             {"-a / b", -3},           {"a / -b", -3},
    {"m / -1", INT32_MIN},    {"a Mod b", 1},           {"-a Mod b", -1},
    {"a Shl b", 28},          {"-a Sar 1", -4},         {"-a Shr 28", 15},
    {"a And 3", 3},           {"a Or 8", 15},           {"a Xor b", 5},
    {"~a", -8},               {"-a", -7},               {"Not a", 0},
    {"Not z", 1},             {"a > b", 1},             {"a < b", 0},
    {"a >= 7", 1},            {"a <> 7", 0},            {"m < a", 1},
    {"h", 2},                 {"t", 4},                 {"-h", -2},
    {"h + 1", 4},             {"Int(q * 10)", 1},       {"h > t", 0},
    {"h < t", 1},             {"h = 2.5", 1},           {"h <> 2.5", 0},
    {"s < \"abd\"", 1},       {"s = \"abc\"", 1},       {"s > \"abc\"", 0},
    {"e < s", 1},             {"s", 0},                 {"\"12\" + a", 127},
    {"Len(s + a)", 4},        {"Abs(-a)", 7},           {"Sgn(-a)", -1},
    {"s <> e", 1},            {"e = \"\"", 1},          {"(s = \"abc\") + (a = 7) * 2", 3},
};

// Division truncates toward zero (-7 / 2 = -3), and Mod takes the dividend's sign (-7 Mod 2 = -1).
// m / -1 wraps back to INT32_MIN. Sar keeps the sign (-7 Sar 1 = -4), while Shr fills with zeros
// (0xFFFFFFF9 Shr 28 = 15). Comparisons and Not give 1 or 0.
TEST(CodeGen, IntegerResultsFollowTheLanguageRules) {
    // Floats become integers with halves rounded to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5
    // to -2. A string without digits converts to 0. An integer added to a string joins as text, so
    // "12" + 7 is "127", and Len(s + a) is Len("abc7") = 4.
    std::string source = "a = 7 : b = 2 : m = -2147483648 : z = 0 : h# = 2.5 : t# = 3.5 : q# = 0.1 : s$ = \"abc\" : e$ = \"\"\n";
    for (size_t i = 0; i < std::size(intCases); ++i)
        source += "Global r" + std::to_string(i) + " = " + intCases[i].expression + "\n";
    source += "s = \"\"\n";
    vorn::CompileResult result = compileSource(source);
    ASSERT_TRUE(result.ok()) << result.errors[0].text();
    LinkedRun run(result.image);
    ASSERT_TRUE(run.linked());
    run.run();
    for (size_t i = 0; i < std::size(intCases); ++i)
        EXPECT_EQ(run.intAt("_vr" + std::to_string(i)), intCases[i].value) << intCases[i].expression;
}

struct FloatCase {
    const char* expression;
    float value;
};

const FloatCase floatCases[] = {
    {"x / y", 0.75f},   {"x - y", -1.0f},  {"x * y + 1", 13.0f}, {"-x", -3.0f},
    {"i / y", 0.5f},    {"y ^ 2", 16.0f},  {"x Mod 2", 1.0f},    {"Float(i) / 4", 0.5f},
    {"i + x", 5.0f},    {"x / (y - 4)", std::numeric_limits<float>::infinity()},
    {"Abs(-x)", 3.0f},  {"Sgn(-x)", -1.0f}, {"i * 0.5 + x * 2", 7.0f},
};

// Each result must equal the C++ float constant exactly. x and y are floats and i is an integer,
// so i / y and i + x mix types (2 / 4 = 0.5, 2 + 3 = 5). x / (y - 4) divides by zero at run time
// and must give positive infinity.
TEST(CodeGen, FloatResultsAreSinglePrecision) {
    std::string source = "x# = 3 : y# = 4 : i = 2\n";
    for (size_t i = 0; i < std::size(floatCases); ++i)
        source += "Global f" + std::to_string(i) + "# = " + floatCases[i].expression + "\n";
    source += "Global third# = x / 9\n";
    vorn::CompileResult result = compileSource(source);
    ASSERT_TRUE(result.ok()) << result.errors[0].text();
    LinkedRun run(result.image);
    ASSERT_TRUE(run.linked());
    run.run();
    for (size_t i = 0; i < std::size(floatCases); ++i)
        EXPECT_EQ(run.floatAt("_vf" + std::to_string(i)), floatCases[i].value) << floatCases[i].expression;
    // x / 9 is not exact in binary, so the expectation is the quotient rounded once to single
    // precision.
    EXPECT_EQ(run.floatAt("_vthird"), 3.0f / 9.0f);
}

TEST(CodeGen, CallsKeepTheStackAndRegistersOfTheirCallers) {
    // Deep expressions around calls of every kind; a wrong stack adjustment or a lost x87 value shows in r.
    const char* source =
        "Function twice#(v#)\nReturn v * 2\nEnd Function\n"
        "Function add(a, b, c = 10)\nReturn a + b + c\nEnd Function\n"
        "x# = 1.5 : n = 3\n"
        "Global r = add(n, add(1, 2), add(add(1, 1, 1), n * 2)) + Int(twice(x) + twice(twice(x)))\n"
        "Global f# = twice(x) + Sqr(16) * twice(n) - Float(Len(\"ab\" + Str(n)))\n";
    vorn::CompileResult result = compileSource(source);
    ASSERT_TRUE(result.ok()) << result.errors[0].text();
    LinkedRun run(result.image);
    ASSERT_TRUE(run.linked());
    run.run();
    // add(1, 2) uses the default c = 10 and gives 13, and add(add(1, 1, 1), 6) is add(3, 6) = 19.
    // With n = 3 the outer add is 3 + 13 + 19 = 35. twice(1.5) + twice(3) then adds 3 + 6 = 9.
    EXPECT_EQ(run.intAt("_vr"), 3 + 13 + 19 + 9);
    // twice(n) turns 3 into 6.0, Sqr(16) is 4 and Len("ab3") is 3, so the result is 3 + 24 - 3.
    EXPECT_EQ(run.floatAt("_vf"), 3.0f + 24.0f - 3.0f);
}

// Rounds every step to single precision, as the generated code does.
float single(float value) {
    // Storing through a volatile float forces the value to float width, so the host compiler
    // cannot carry a wider value from one step to the next.
    volatile float stored = value;
    return stored;
}

TEST(CodeGen, FloatLocalsKeptInRegistersSurviveCalls) {
    // x and v are used far more than calls are made, so they live in registers that calls clobber.
    const char* source =
        "Function integrate#(steps)\n"
        "    Local x#, v#, k# = 0.5\n"
        "    For i = 1 To steps\n"
        "        For j = 1 To 10\n"
        "            v = v + k * 0.25 - x * 0.125\n"
        "            x = x + v * 0.5 + v * v * 0.0625 - x * 0.03125\n"
        "        Next\n"
        "        x = x + Sin(0) + Float(Len(Str(i))) * 0.001\n"
        "    Next\n"
        "    Return x + v\n"
        "End Function\n"
        "Global r# = integrate(50)\n";
    vorn::CompileResult result = compileSource(source);
    ASSERT_TRUE(result.ok()) << result.errors[0].text();
    LinkedRun run(result.image);
    ASSERT_TRUE(run.linked());
    run.run();
    // Replays the loops step by step, with each operation rounded through single(). Sin(0) is 0,
    // and Len(Str(i)) is the number of digits in i.
    float x = 0, v = 0, k = 0.5f;
    for (int i = 1; i <= 50; ++i) {
        for (int j = 1; j <= 10; ++j) {
            v = single(single(v + single(k * 0.25f)) - single(x * 0.125f));
            x = single(single(single(x + single(v * 0.5f)) + single(single(v * v) * 0.0625f)) - single(x * 0.03125f));
        }
        x = single(single(x + 0.0f) + single(static_cast<float>(std::to_string(i).size()) * 0.001f));
    }
    // Exact equality holds only if the generated code rounds every operation to single precision,
    // in the same order.
    EXPECT_EQ(run.floatAt("_vr"), single(x + v));
}

TEST(CodeGen, DebugBuildsReportStatementsAndCheckIndices) {
    // a(4) lies past the last index of Dim a(3). The debug build must log the one DebugLog line
    // and then end with the bounds error as its last message.
    vorn::CompileResult result = compileSource("Dim a(3)\nDebugLog \"before\"\na(4) = 1\n", true, "dbg.vb");
    ASSERT_TRUE(result.ok());
    LinkedRun run(result.image);
    run.run();
    ASSERT_EQ(run.log().size(), 1u);
    ASSERT_FALSE(run.messages().empty());
    EXPECT_EQ(run.messages().back(), "serious: Array index out of bounds");

    // Here a(3) is the last index, and the release build must run it without a serious message.
    vorn::CompileResult release = compileSource("Dim a(3)\na(3) = 1\n", false);
    ASSERT_TRUE(release.ok());
    LinkedRun quiet(release.image);
    quiet.run();
    for (const std::string& m : quiet.messages()) EXPECT_EQ(m.rfind("serious", 0), std::string::npos) << m;
}

}  // namespace
