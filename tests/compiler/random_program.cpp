/*
 * Writes one random Vorn Basic program as text by appending indented lines to out_. The text
 * starts with a fixed prelude (a Type, globals, arrays and the bits helper), followed in order by
 * rec, small and tree, the functions f0 to f7, the main program, and the .routine that main
 * reaches by Gosub. The expression and statement generators recurse on a depth that falls by one
 * per level, and read shared fields (function_, inMain_, objects_, numbersOnly_, objectInHand_,
 * loops_, busyCounters_, callsLeft_) to choose only forms that are valid at the point being
 * written. Each function writer saves out_, writes into an empty buffer, restores out_ and returns
 * its text, and it sets those fields before it writes. pick draws from the single seeded
 * generator, so one seed always gives the same program.
 */
#include "random_program.h"

#include <vector>

namespace {

// Function fN may call only functions with a lower number (pick(function_)), so the calls among f0
// to f7 form no cycle. Only main calls all of them.
const int functionCount = 8;
// Loops take these counters in order, and busyCounters_ is how many of them, counted from the
// first, are in use.
const char* const counters[] = {"i", "j", "k"};

}  // namespace

std::string RandomProgram::generate() {
    out_ =
        "Type Thing\n    Field n, f#, s$\nEnd Type\n"
        "Global g, gf#, gs$\n"
        "Dim arr(15), farr#(15), sarr$(7)\n"
        // A float's bits, so that the logs compare floats exactly.
        "Function bits(v#)\n    bank = CreateBank(4)\n    PokeFloat bank, 0, v\n    r = PeekInt(bank, 0)\n"
        "    FreeBank bank\n    Return r\nEnd Function\n";
    // rec is written before small, and smallReady_ is set only after small, so neither rec nor
    // small can call small or tree. Every later function and main can.
    out_ += recursive();
    out_ += small();
    smallReady_ = true;
    for (int f = 0; f < functionCount; ++f) out_ += function(f);
    inMain_ = true;
    function_ = functionCount;
    // Main declares the same local names as the f functions, so the variable pickers serve both.
    line("Local a = " + std::to_string(pick(100)) + ", b, m, n, x#, y#, z#, w#, s$, t$, p.Thing");
    // Delete Each Thing at the end of each of the two rounds removes the objects that round
    // created.
    line("For round = 1 To 2");
    ++indent_;
    block(0, 4);
    line("DebugLog \"main \" + a + \" \" + b + \" \" + m + \" \" + n + \" \" + bits(x) + \" \" + bits(y) + \" \" + s + \" \" + t");
    line("Delete Each Thing");
    --indent_;
    line("Next");
    line("Gosub routine");
    line("DebugLog \"end \" + m + \" \" + n + \" \" + bits(z) + \" \" + t + \" \" + g + \" \" + bits(gf) + \" \" + gs");
    // End stops main before it falls through into the .routine label below it.
    line("End");
    // Labels are written straight to out_, unindented.
    out_ += ".routine\n";
    // The routine runs where main's loops may be counting: it leaves the counters alone.
    busyCounters_ = 3;
    block(0, 3);
    busyCounters_ = 0;
    line("Return");
    return out_;
}

void RandomProgram::line(const std::string& text) {
    // Four spaces per level of indent_.
    out_ += std::string(static_cast<size_t>(4 * indent_), ' ') + text + "\n";
}

std::string RandomProgram::function(int index) {
    function_ = index;
    // A budget of two calls for each f function, spent by the call sites in intExpr and statement.
    callsLeft_ = 2;
    std::string saved = std::move(out_);
    out_.clear();
    // The parameters and locals use exactly the names that intVar, floatVar and stringVar pick
    // from.
    line("Function f" + std::to_string(index) + "(a, b, x#, s$)");
    ++indent_;
    line("Local i, j, k, m, n, y#, z#, w#, t$, p.Thing");
    block(0, 5);
    // Floats are logged through bits(), so that two runs compare their exact bit patterns.
    line("DebugLog \"f" + std::to_string(index) +
         " \" + a + \" \" + b + \" \" + m + \" \" + n + \" \" + bits(x) + \" \" + bits(y) + \" \" + bits(z) + \" \" + s + \" \" + t");
    line("Return " + intExpr(2));
    --indent_;
    line("End Function");
    std::string text = std::move(out_);
    out_ = std::move(saved);
    return text;
}

// A function that starts by returning early and sums its own results: the shapes the optimiser calls inline
// and turns into a loop. Its argument shrinks below 16 on the first step, so it ends.
std::string RandomProgram::recursive() {
    // With function_ and callsLeft_ at 0, the random body can call neither the f functions nor
    // rec. Its only recursion is the call written on the Return line.
    function_ = 0;
    callsLeft_ = 0;
    std::string saved = std::move(out_);
    out_.clear();
    line("Function rec(a, b, x#)");
    ++indent_;
    line("If a < " + std::to_string(1 + pick(3)) + " Then Return a * b + Int(x)");
    // Without an object local (and strings) it qualifies for the loop; with one it does not.
    objects_ = chance(50);
    line(objects_ ? "Local m, n, p.Thing, t$" : "Local m, n");
    busyCounters_ = 3;  // no loops
    block(0, 2);
    busyCounters_ = 0;
    // objects_ is restored to its default for everything written after rec.
    objects_ = true;
    // For example, with a = 100 and a subtraction of 2: 100 And 15 is 4, so the next call gets 2.
    // That call gets 2 And 15 minus at least 1, at most 1, which is below every possible threshold
    // of 1 to 3. Negative arguments return at once.
    line("Return " + intExpr(1) + " + rec((a And 15) - " + std::to_string(1 + pick(2)) + ", b Xor m, x + 1)");
    --indent_;
    line("End Function");
    std::string text = std::move(out_);
    out_ = std::move(saved);
    return text;
}

// Functions over numbers that nothing in them can fail, the shapes whose calls take the body in place:
// small returns from inside a loop and a Select and changes a global; tree calls itself twice, at most
// seven deep.
std::string RandomProgram::small() {
    function_ = 0;
    callsLeft_ = 0;
    // Restricts intExpr, floatExpr and condition to numeric forms that have no variable divisor,
    // strings, arrays, objects or calls. With callsLeft_ at 0 and smallReady_ still false, case 3
    // of intExpr also cannot call.
    numbersOnly_ = true;
    std::string saved = std::move(out_);
    out_.clear();
    line("Function small(a, b, x#)");
    ++indent_;
    line("Local m, n, i, j, k, y#, z#");
    line("If " + condition(1) + " Then Return " + intExpr(2));
    line("m = " + intExpr(2));
    line("For n = 1 To 3");
    line("    If m > " + std::to_string(pick(1000)) + " Then Return m - n");
    line("    m = m * 3 + " + intExpr(1));
    line("Next");
    // a And 3 is 0 to 3, so cases 0 and 3 fall through to the global update and the final Return.
    line("Select a And 3");
    line("Case 1 : Return m + " + intExpr(1));
    line("Case 2 : m = -m");
    line("End Select");
    line("g = g + 1");
    line("Return m + Int(x * " + floatExpr(1) + ")");
    --indent_;
    line("End Function");
    line("Function tree(a, b)");
    // tree's lines carry their own four spaces rather than using indent_. Its callers pass a
    // masked with And 7, so a starts at 0 to 7 and drops by 1 or 2 on each call.
    line("    If a < 2 Then Return b + a");
    line("    Return tree(a - 1, b Xor " + std::to_string(pick(100)) + ") - tree(a - 2, b + 1)");
    line("End Function");
    numbersOnly_ = false;
    std::string text = std::move(out_);
    out_ = std::move(saved);
    return text;
}

// ---- variables

std::string RandomProgram::intVar(bool forWriting) {
    // When writing, counters that busy loops own are left out so that a loop's counter is never
    // overwritten inside it. For example, with busyCounters_ at 1 the names i cannot be written,
    // but j and k can; reads may use all three.
    std::vector<std::string> names = {"a", "b", "m", "n", "g"};
    for (int c = 0; c < 3; ++c)
        if (!forWriting || c >= busyCounters_) names.push_back(counters[c]);
    return names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
}

std::string RandomProgram::floatVar() {
    const char* names[] = {"x", "y", "z", "gf"};
    return names[pick(4)];
}

std::string RandomProgram::stringVar() {
    const char* names[] = {"s", "t", "gs"};
    // With objects_ true the pick is 0 to 2 over s, t and gs. Otherwise pick(1) is 0, plus 2,
    // which selects gs.
    return names[pick(objects_ ? 3 : 1) + (objects_ ? 0 : 2)];  // without locals of its own: the global
}

// ---- expressions

std::string RandomProgram::intExpr(int depth) {
    if (depth <= 0 || chance(25)) {
        // The leaf choice count sets which leaves are possible: 4 allows variables and literals, 6
        // adds arr elements and Len, and 7 adds the field p\n when a For Each object is live.
        // depth - 1 may go below zero, which only forces a leaf again.
        switch (pick(numbersOnly_ ? 4 : objectInHand_ ? 7 : 6)) {
        case 0:
        case 1: return intVar(false);
        case 2: {
            const char* literals[] = {"0", "1", "-1", "2", "3", "7", "100", "-2147483648", "2147483647", "12345", "$FF", "%101"};
            // Literals are parenthesised so that a negative one stays one operand, as in "a -
            // (-1)".
            return std::string("(") + literals[pick(12)] + ")";
        }
        case 3: return std::to_string(pick(1000));
        case 4: return "arr(" + intExpr(depth - 1) + " And 15)";
        case 5: return "Len(" + stringExpr(depth - 1) + ")";
        default: return "p\\n";
        }
    }
    const int d = depth - 1;
    int kind = pick(16);
    // In numbers-only code, the kinds with a variable divisor (2) or with calls or strings (7 to
    // 9) are replaced by kind 3.
    if (numbersOnly_ && (kind == 2 || (kind >= 7 && kind <= 9))) kind = 3;
    switch (kind) {
    case 0: {
        const char* ops[] = {"+", "-", "*", "And", "Or", "Xor", "Shl", "Shr", "Sar"};
        return "(" + intExpr(d) + " " + ops[pick(9)] + " " + intExpr(d) + ")";
    }
    case 1: return "(" + intExpr(d) + " + " + intExpr(d) + ")";
    // x Or 1 sets the lowest bit, so the divisor is odd and never zero. For example, 0 Or 1 is 1.
    case 2: return "(" + intExpr(d) + (chance(50) ? " / (" : " Mod (") + intExpr(d) + " Or 1))";
    case 3: {
        // tree's first argument is masked with And 7 to bound its recursion.
        if (smallReady_ && chance(15)) {
            if (chance(60)) return "small(" + intExpr(d) + ", " + intExpr(d) + ", " + floatExpr(d) + ")";
            return "tree(" + intExpr(d) + " And 7, " + intExpr(d) + ")";
        }
        // rec is called only outside loops, and each call spends one of the function's calls.
        if (loops_ == 0 && callsLeft_ > 0 && chance(20)) {
            --callsLeft_;
            return "rec(" + intExpr(d) + ", " + intExpr(d) + ", " + floatExpr(d) + ")";
        }
        // Each divisor is a nonzero constant, including the extremes -1 and -2147483648.
        const char* divisors[] = {"1", "-1", "2", "3", "4", "7", "10", "16", "-3", "-8", "1000", "65536", "2147483647", "-2147483648"};
        return "(" + intExpr(d) + (chance(50) ? " / " : " Mod ") + divisors[pick(14)] + ")";
    }
    case 4: {
        const char* ops[] = {"-", "~", "Not ", "Abs ", "Sgn "};
        return std::string("(") + ops[pick(5)] + intExpr(d) + ")";
    }
    case 5: return "Int(" + floatExpr(d) + ")";
    case 6: return condition(d);
    case 7:
        // function_ > 0 keeps f0, rec and small from calling here, and pick(function_) chooses
        // only an earlier f.
        if (function_ > 0 && !inMain_ && loops_ == 0 && callsLeft_ > 0 && chance(30)) {
            --callsLeft_;
            int callee = pick(function_);
            return "f" + std::to_string(callee) + "(" + intExpr(d) + ", " + intExpr(d) + ", " + floatExpr(d) + ", " +
                   stringExpr(d) + ")";
        }
        return intVar(false);
    case 8: return "Asc(" + stringExpr(d) + ")";
    case 9: return "Int(" + stringExpr(d) + ")";
    default: return "(" + intExpr(d) + " - " + intVar(false) + ")";
    }
}

std::string RandomProgram::floatExpr(int depth) {
    if (depth <= 0 || chance(25)) {
        // The same leaf scheme as intExpr: 3 gives numbers only, 5 adds farr and Float, and 6 adds
        // p\f.
        switch (pick(numbersOnly_ ? 3 : objectInHand_ ? 6 : 5)) {
        case 0:
        case 1: return floatVar();
        case 2: {
            // Includes negative zero and 1.5e-40, which is below the smallest normal float.
            const char* literals[] = {"0.5", "(-1.25)", "3.0", "1e10", "0.1", "0.0", "Pi", "(-0.0)", "1.5e-40"};
            return literals[pick(9)];
        }
        case 3: return "farr(" + intExpr(depth - 1) + " And 15)";
        case 4: return "Float(" + intExpr(depth - 1) + ")";
        default: return "p\\f";
        }
    }
    const int d = depth - 1;
    // Numbers-only code draws from the first seven kinds, leaving out ^ 2, Float of a string and
    // the last case with Mod.
    switch (pick(numbersOnly_ ? 7 : 10)) {
    case 0:
    case 1:
    case 2: {
        const char* ops[] = {"+", "-", "*", "/"};
        return "(" + floatExpr(d) + " " + ops[pick(4)] + " " + floatExpr(d) + ")";
    }
    case 3: return "(" + floatExpr(d) + " * " + intExpr(d) + ")";
    case 4: return "(-" + floatExpr(d) + ")";
    case 5: return (chance(50) ? "Abs(" : "Sgn(") + floatExpr(d) + ")";
    // One form takes Sqr of Abs; the other may take the square root of a negative value.
    case 6: return (chance(50) ? "Sqr(Abs(" + floatExpr(d) + "))" : "Sqr(" + floatExpr(d) + ")");
    case 7: return "(" + floatExpr(d) + " ^ 2)";
    case 8: return "Float(" + stringExpr(d) + ")";
    default: return "(" + floatExpr(d) + (chance(50) ? " Mod " : " + ") + floatExpr(d) + ")";
    }
}

std::string RandomProgram::stringExpr(int depth) {
    if (depth <= 0 || chance(30)) {
        switch (pick(objectInHand_ ? 5 : 4)) {
        case 0:
        case 1: return stringVar();
        case 2: {
            const char* literals[] = {"\"\"", "\"a\"", "\"xyz\"", "\"12\"", "\"-3.5\""};
            return literals[pick(5)];
        }
        case 3: return "sarr(" + intExpr(depth - 1) + " And 7)";
        default: return "p\\s";
        }
    }
    const int d = depth - 1;
    switch (pick(7)) {
    case 0: return "(" + stringExpr(d) + " + " + stringExpr(d) + ")";
    case 1: return "(" + stringExpr(d) + " + " + intExpr(d) + ")";
    case 2: return "(" + stringExpr(d) + " + " + floatExpr(d) + ")";
    case 3: return "Str(" + intExpr(d) + ")";
    // The count is masked to 0 to 7.
    case 4: return "Left(" + stringExpr(d) + ", " + intExpr(d) + " And 7)";
    // Character codes 65 to 80.
    case 5: return "Chr(65 + (" + intExpr(d) + " And 15))";
    default: return "Str(" + floatExpr(d) + ")";
    }
}

std::string RandomProgram::condition(int depth) {
    int kind = pick(6);
    // In numbers-only code, string comparisons and Not of a string become integer comparisons.
    if (numbersOnly_ && (kind == 2 || kind == 5)) kind = 0;
    switch (kind) {
    case 0: {
        const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
        return "(" + intExpr(depth) + " " + ops[pick(6)] + " " + intExpr(depth) + ")";
    }
    case 1: {
        const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
        return "(" + floatExpr(depth) + " " + ops[pick(6)] + " " + floatExpr(depth) + ")";
    }
    case 2: {
        const char* ops[] = {"=", "<>", "<", ">"};
        return "(" + stringExpr(depth) + " " + ops[pick(4)] + " " + stringExpr(depth) + ")";
    }
    // Only this case lowers depth, so nested And/Or reach leaves as depth falls.
    case 3: return "(" + condition(depth - 1) + (chance(50) ? " And " : " Or ") + condition(depth - 1) + ")";
    case 4: return "(Not " + intExpr(depth) + ")";
    // Not p is written only when objects_ allows the local p.
    default: return chance(50) || !objects_ ? "(Not " + stringExpr(depth) + ")" : "(Not p)";
    }
}

// ---- statements

void RandomProgram::block(int depth, int statements) {
    for (int s = 0; s < statements; ++s) statement(depth);
}

void RandomProgram::statement(int depth) {
    // At depth 3 and below, only the first seven kinds are drawn, so loops, For Each, Select and
    // calls appear only above it.
    int nested = depth < 3 ? 12 : 7;
    switch (pick(nested)) {
    case 0: line(intVar(true) + " = " + intExpr(3)); break;
    case 1: line(floatVar() + " = " + floatExpr(3)); break;
    case 2:
        // s = s + ...: the string grows in place; by a bounded piece, as it may run in nested loops.
        if (chance(50) && objects_) line("t = t + Left(" + stringExpr(2) + ", 5) + " + intExpr(1));
        else line(stringVar() + " = Left(" + stringExpr(3) + ", 12)");
        break;
    case 3:
        switch (pick(3)) {
        // Indices are masked with And 15 for the sixteen-entry arrays, and with And 7 for sarr.
        case 0: line("arr(" + intExpr(2) + " And 15) = " + intExpr(2)); break;
        case 1: line("farr(" + intExpr(2) + " And 15) = " + floatExpr(2)); break;
        default: line("sarr(" + intExpr(2) + " And 7) = Left(" + stringExpr(2) + ", 9)"); break;
        }
        break;
    case 4:
        if (!objects_) {
            line("n = n + " + intExpr(2));
        } else if (loops_ == 0 && !objectInHand_) {
            // No calls while the new object is filled in: a function called could delete it.
            int calls = callsLeft_;
            callsLeft_ = 0;
            line("p = New Thing : p\\n = " + intExpr(2) + " : p\\f = " + floatExpr(2) + " : p\\s = Left(" + stringExpr(2) +
                 ", 6)");
            callsLeft_ = calls;
        } else if (objectInHand_) {
            line("p\\n = p\\n + " + intExpr(1));
        } else {
            line("n = n + " + intExpr(2));
        }
        break;
    case 5:
        if (!objectInHand_ && chance(50)) {
            // labels_ counts across the whole program, so every skip label is unique. The Goto
            // only jumps forward, past the two statements.
            int label = ++labels_;
            line("If " + condition(2) + " Then Goto skip" + std::to_string(label));
            block(depth, 2);
            out_ += ".skip" + std::to_string(label) + "\n";
        } else {
            line(floatVar() + " = " + floatVar() + " + " + floatExpr(2));
        }
        break;
    case 6:
        line("If " + condition(2));
        ++indent_;
        block(depth + 1, 1 + pick(2));
        --indent_;
        if (chance(40)) {
            line("ElseIf " + condition(2));
            ++indent_;
            block(depth + 1, 1);
            --indent_;
        }
        if (chance(50)) {
            line("Else");
            ++indent_;
            block(depth + 1, 1 + pick(2));
            --indent_;
        }
        line("EndIf");
        break;
    // Loops and Select: only while a counter is free.
    case 7:
    case 8: {
        // With all three counters in use, another statement kind is drawn instead.
        if (busyCounters_ >= 3) return statement(depth);
        std::string c = counters[busyCounters_++];
        // loops_ rises before the header is written, so calls are kept out of the bound and
        // condition expressions as well as the body.
        ++loops_;  // a While's condition runs on every pass too
        int shape = pick(5);
        // Shapes 0 to 2 are For loops: down from 0 to 7 to 0 by 1 or 2, up to 0 to 7, or up to 0
        // to 5. Shapes 3 and 4 both give a While loop.
        if (shape == 0) line("For " + c + " = " + intExpr(1) + " And 7 To 0 Step -" + std::to_string(1 + pick(2)));
        else if (shape == 1) line("For " + c + " = 0 To " + intExpr(2) + " And 7 Step " + std::to_string(1 + pick(3)));
        else if (shape == 2) line("For " + c + " = 1 To " + std::to_string(pick(6)));
        else line(c + " = 0 : While " + c + " < (" + intExpr(2) + " And 7)");
        ++indent_;
        block(depth + 1, 1 + pick(3));
        --loops_;
        if (shape == 3 && chance(20)) line("If " + condition(1) + " Then Exit");
        // The bound (… And 7) is at most 7 and the counter rises by one each pass, so a While runs
        // at most eight passes.
        if (shape >= 3) line(c + " = " + c + " + 1");
        --indent_;
        line(shape >= 3 ? "Wend" : "Next");
        --busyCounters_;
        break;
    }
    case 9:
        // A For Each is not nested in another, sits only at depth 1 or less, and appears only
        // where p is declared.
        if (objectInHand_ || depth > 1 || !objects_) return statement(depth);
        line("For p.Thing = Each Thing");
        ++indent_;
        objectInHand_ = true;
        ++loops_;
        // The fields are read first, while p is certainly live.
        line("m = m + p\\n : y = y + p\\f");
        block(depth + 1, 1 + pick(2));
        // The Delete is the body's last line, and objectInHand_ is cleared right after it, so no
        // later code reads p's fields.
        line("If " + condition(1) + " Then Delete p");
        --loops_;
        objectInHand_ = false;
        --indent_;
        line("Next");
        break;
    case 10:
        // Select on a value of 0 to 3. Each Case may also take 3, and whatever no Case takes goes
        // to Default.
        line("Select " + intExpr(2) + " And 3");
        for (int c = 0; c < 2; ++c) {
            line("Case " + std::to_string(c) + (chance(50) ? ", 3" : ""));
            ++indent_;
            block(depth + 1, 1);
            --indent_;
        }
        line("Default");
        ++indent_;
        block(depth + 1, 1);
        --indent_;
        line("End Select");
        break;
    default:
        // In main, outside loops, each f is called with a 40% chance and its result is added to m.
        if (inMain_ && loops_ == 0) {
            for (int f = 0; f < functionCount; ++f)
                if (chance(40)) line("m = m + f" + std::to_string(f) + "(" + intExpr(1) + ", " + intExpr(1) + ", " + floatExpr(1) + ", " + stringExpr(1) + ")");
        } else if (loops_ == 0 && function_ > 0 && callsLeft_ > 0) {
            --callsLeft_;
            line("n = f" + std::to_string(pick(function_)) + "(" + intExpr(2) + ", " + intExpr(2) + ", " + floatExpr(2) + ", " +
                 stringExpr(2) + ")");
        } else {
            line("m = m Xor " + intExpr(2));
        }
        break;
    }
}
