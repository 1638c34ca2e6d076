// Random Vorn Basic programs for differential testing: functions over int, float and string locals, arrays,
// objects, loops, Select, calls (also of small functions over numbers, which calls may take in place) and a
// Gosub, which log their values with DebugLog. Every program compiles
// and ends without a runtime error: loops are bounded, divisors are never zero, indices are masked into
// their arrays and fields are only read from objects that exist.
#pragma once
#include <cstdint>
#include <random>
#include <string>

class RandomProgram {
public:
    explicit RandomProgram(uint32_t seed) : random_(seed) {}
    std::string generate();

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    std::string intExpr(int depth);
    std::string floatExpr(int depth);
    std::string stringExpr(int depth);
    std::string condition(int depth);
    std::string intVar(bool forWriting);
    std::string floatVar();
    std::string stringVar();

    void block(int depth, int statements);
    void statement(int depth);
    void line(const std::string& text);
    std::string function(int index);
    std::string recursive();
    std::string small();

    std::mt19937 random_;
    std::string out_;
    int indent_ = 0;
    int function_ = 0;       // the function being written; it may call those before it
    bool inMain_ = false;
    bool objectInHand_ = false;  // inside a For Each, before any Delete of its object
    bool objects_ = true;        // objects and string locals may be used
    bool numbersOnly_ = false;   // nothing that can fail or call: no strings, arrays, objects or division by a variable
    bool smallReady_ = false;    // small and tree may be called
    int busyCounters_ = 0;   // loop counters i, j, k in use from the outermost loop in
    int loops_ = 0;          // loops around the statement being written: calls only outside them
    int callsLeft_ = 0;      // calls the function may still make, so that the calls stay few
    int labels_ = 0;
};
