// The core as a program meets it: machine code linked against the registered names and run by the
// stand-alone executable, and a whole run whose program ends holding strings, objects and timers.
#include <gtest/gtest.h>

#include "compiled_data.h"
#include "core/objects.h"
#include "core/rt_string.h"
#include "core/tracked_alloc.h"
#include "host/host_runtime.h"
#include "startup/runtime_interface.h"
#include "support/image_builder.h"
#include "support/recording_debug_host.h"
#include "support/run_process.h"

namespace {

using namespace core_test;

const std::string binDir = VORN_BIN_DIR;

// Packs the image into the stand-alone executable and runs it; what it shows goes to standard error.
ProcessResult runImage(const ImageBuilder& image) {
    std::string dir = makeTempDir();
    writeFile(dir + "/program.img", image.build());
    ProcessResult pack = runProcess({binDir + "/vorn", "pack", dir + "/program.img", "-o", dir + "/program"});
    EXPECT_EQ(pack.status, 0) << pack.err;
    return runProcess({dir + "/program"});
}

// Instruction fragments, cdecl: arguments pushed right to left, the caller pops them.
void pushInt(ImageBuilder& code, int32_t value) {
    auto bytes = static_cast<uint32_t>(value);
    code.code({0x68, uint8_t(bytes), uint8_t(bytes >> 8), uint8_t(bytes >> 16), uint8_t(bytes >> 24)});
}
void pushAddressOf(ImageBuilder& code, const std::string& symbol) {
    code.code({0x68});
    code.absolute(symbol, code.here());
    code.code({0, 0, 0, 0});
}
void popArguments(ImageBuilder& code, uint8_t count) { code.code({0x83, 0xC4, uint8_t(4 * count)}); }  // add esp, 4n
void pushResult(ImageBuilder& code) { code.code({0x50}); }                                             // push eax
void pushFloatResult(ImageBuilder& code) { code.code({0x83, 0xEC, 0x04, 0xD9, 0x1C, 0x24}); }          // sub esp,4; fstp [esp]

// Shows the string the code left in eax through RuntimeError.
void raiseResult(ImageBuilder& code) {
    pushResult(code);
    code.call("_fruntimeerror");
}

}  // namespace

TEST(CoreEndToEnd, LinkedCodeCallsTheCore) {
    // RuntimeError(Str(Rand(1, 10)) + " and " + Str(Sqr(2))) of an unseeded program.
    ImageBuilder image;
    image.symbol("__MAIN", 0);
    pushInt(image, 10);
    pushInt(image, 1);
    image.call("_frand");
    popArguments(image, 2);
    pushResult(image);
    image.call("__vnStrFromInt");
    popArguments(image, 1);
    pushResult(image);  // kept on the stack as Concat's first argument
    pushAddressOf(image, "_1");
    image.call("__vnStrConst");
    popArguments(image, 1);
    image.code({0x5B});  // pop ebx: the number's string
    pushResult(image);
    image.code({0x53});  // push ebx
    image.call("__vnStrConcat");
    popArguments(image, 2);
    image.code({0x89, 0xC3});  // mov ebx, eax
    pushInt(image, 0x40000000);  // 2.0f
    image.call("_fsqr");
    popArguments(image, 1);
    pushFloatResult(image);
    image.call("__vnStrFromFloat");
    popArguments(image, 1);
    pushResult(image);
    image.code({0x53});  // push ebx
    image.call("__vnStrConcat");
    popArguments(image, 2);
    raiseResult(image);
    image.symbol("_1", image.here());
    const char text[] = " and ";
    for (const char* c = text; c < text + sizeof text; ++c) image.code({uint8_t(*c)});
    ProcessResult result = runImage(image);
    EXPECT_EQ(result.status, 1);  // the result is reported as a runtime error
    EXPECT_EQ(result.err, "4 and 1.41421\n");
}

TEST(CoreEndToEnd, ModByZeroEndsTheRunWithItsFaultText) {
    ImageBuilder image;
    pushInt(image, 0);
    pushInt(image, 7);
    image.call("__vnMod");
    image.ret();
    ProcessResult result = runImage(image);
    EXPECT_EQ(result.err, "Integer divide by zero\n");
}

namespace {

TypeDescriptor<2>* leftType;

// A program that ends in the middle of its work, holding everything it made.
void programEndingWithEverythingHeld() {
    newString("held by a global");
    for (int i = 0; i < 700; ++i) newString("never released");
    for (int i = 0; i < 600; ++i) {
        RtObject* object = _vnObjNew(leftType->get());
        object->fields[0] = reinterpret_cast<uint32_t>(newString("field"));
    }
    static uint32_t vectorType[3] = {VectorTag, 10, 0};
    vectorType[2] = reinterpret_cast<uint32_t>(stringRecord());
    _vnVecAlloc(reinterpret_cast<const VectorType*>(vectorType));
    currentHost()->createTimer(75);
    registered<void()>("RuntimeStats")();
    registered<void()>("End")();
}

}  // namespace

TEST(CoreEndToEnd, ModuleDestructionGivesBackEverything) {
    static TypeDescriptor<2> type({stringRecord(), intRecord()});
    leftType = &type;
    RecordingDebugHost debugHost;
    runtimeGetRuntime()->execute(programEndingWithEverythingHeld, "", &debugHost);
    ASSERT_EQ(debugHost.logLines.size(), 3u);
    EXPECT_EQ(debugHost.logLines[0], "Active strings :1301");
    EXPECT_EQ(debugHost.logLines[1], "Active objects :600");
    EXPECT_EQ(debugHost.logLines[2], "Unreleased objs:600");
    EXPECT_EQ(activeStringCount(), 0);
    EXPECT_EQ(activeObjectCount(), 0);
    EXPECT_EQ(unreleasedObjectCount(), 0);
    EXPECT_EQ(trackedBlockCount(), 0u);
    EXPECT_EQ(currentHost(), nullptr);  // and with it the timer, whose thread was stopped
}
