// Speed of the operations compiled code calls most: making and releasing strings, building text from
// numbers, and creating, walking and deleting object instances. Prints one line per measurement.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "core/objects.h"
#include "core/rt_string.h"
#include "core/string_operations.h"
#include "startup/library_module.h"

namespace {

// Times one call of body on the steady clock and divides by the count the caller gives: 4,000,000
// operations in 0.2 s print 50.0 ns/op and 20.0 M/s.
void measure(const char* name, int operations, const std::function<void()>& body) {
    auto start = std::chrono::steady_clock::now();
    body();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s %8.1f ns/op  %7.1f M/s  (%d ops)\n", name, seconds * 1e9 / operations,
                operations / seconds / 1e6, operations);
}

// A record type of four int fields, as the compiler would emit it.
struct Particle {
    int32_t tag = 5;
    // Circular list heads; main points each at itself, the empty state, before the first instance
    // is made.
    RtObject used{};
    RtObject free{};
    int32_t fieldCount = 4;
    // Type tag for each of the fieldCount fields; main points all four at one int tag.
    const int32_t* fieldTypes[4];
};

}  // namespace

int main() {
    if (!basic_create()) return 1;
    constexpr int strings = 4000000;
    // Collects the comparison results; main's exit code reads it, so the compiler must keep the
    // work.
    volatile int sink = 0;

    measure("newString+releaseString (pool)", strings, [&] {
        for (int i = 0; i < strings; ++i) releaseString(newString("score"));
    });
    measure("new+delete std::string (allocator)", strings, [&] {
        static std::string* volatile escaped;  // keeps the allocation from being optimised away
        for (int i = 0; i < strings; ++i) {
            escaped = new std::string("score");
            delete escaped;
        }
    });
    // Each step builds "Score: " + i and adds its comparison with the loaded target to sink.
    measure("\"Score: \" + n, compared, released", strings, [&] {
        RtString* target = _vnStrConst("Score: 1234");
        for (int i = 0; i < strings; ++i)
            sink = sink + _vnStrCompare(_vnStrConcat(_vnStrConst("Score: "), _vnStrFromInt(i)), _vnStrLoad(&target));
        releaseString(target);
    });
    // Runs a quarter of the count, 1,000,000 conversions, and prints that count.
    measure("Str(float) via formatFloat", strings / 4, [&] {
        for (int i = 0; i < strings / 4; ++i) releaseString(_vnStrFromFloat(static_cast<float>(i) * 0.37f));
    });
    measure("Str(tiny float) via formatFloat", strings / 4, [&] {
        for (int i = 0; i < strings / 4; ++i) releaseString(_vnStrFromFloat(1e-30f * static_cast<float>(i + 1)));
    });
    // Each step loads a held string and stores it back into the same slot, cycling over the 1000
    // slots with i % 1000.
    measure("1000 live strings held, churn", strings, [&] {
        RtString* held[1000];
        for (RtString*& s : held) s = newString("held text");
        for (int i = 0; i < strings; ++i) {
            RtString*& slot = held[i % 1000];
            _vnStrStore(&slot, _vnStrLoad(&slot));
        }
        for (RtString* s : held) releaseString(s);
    });

    // A type description built by hand and read through ObjType; it is static, so it lives past
    // every measure call that uses it.
    static Particle type;
    type.used.next = type.used.prev = &type.used;
    type.free.next = type.free.prev = &type.free;
    static const int32_t intTag = 1;
    for (const int32_t*& field : type.fieldTypes) field = &intTag;
    ObjType* particles = reinterpret_cast<ObjType*>(&type);

    constexpr int instances = 10000, passes = 400;
    // Each of the 400 passes creates 10000 instances and deletes them all with _vnObjDeleteEach.
    measure("New + Delete instance", instances * passes, [&] {
        for (int pass = 0; pass < passes; ++pass) {
            for (int i = 0; i < instances; ++i) _vnObjNew(particles);
            _vnObjDeleteEach(particles);
        }
    });
    // 10000 instances, with field 0 numbered 0 to 9999, stay alive through the next three
    // measures.
    for (int i = 0; i < instances; ++i) _vnObjNew(particles)->fields[0] = static_cast<uint32_t>(i);
    measure("For Each step over 10000 instances", instances * passes, [&] {
        for (int pass = 0; pass < passes; ++pass) {
            RtObject* p = nullptr;
            for (int more = _vnObjEachFirst(&p, particles); more; more = _vnObjEachNext(&p))
                p->fields[1] = p->fields[1] + p->fields[0];
        }
    });
    measure("First/Next walk over 10000 instances", instances * passes, [&] {
        for (int pass = 0; pass < passes; ++pass)
            for (RtObject* p = _vnObjFirst(particles); p; p = _vnObjNext(p)) p->fields[2] = p->fields[2] + 1;
    });
    // Deletes the instances with an odd field 0 during the walk, 5000 of the 10000; the other 5000
    // are removed by _vnObjDeleteEach after it.
    measure("For Each deleting every other instance", instances, [&] {
        RtObject* p = nullptr;
        for (int more = _vnObjEachFirst(&p, particles); more; more = _vnObjEachNext(&p))
            if (p->fields[0] % 2) _vnObjDelete(p);
    });
    _vnObjDeleteEach(particles);

    basic_destroy();
    return sink == 42 ? 1 : 0;
}
