// The stand-alone executable end to end: images written byte by byte, packed with `vorn pack`, run as a
// child process. Every message also goes to standard error, which is what these tests read.
#include <gtest/gtest.h>

#include "startup/resources.h"
#include "support/image_builder.h"
#include "support/run_process.h"

namespace {

const std::string binDir = VORN_BIN_DIR;

ProcessResult runImage(const std::vector<uint8_t>& image, std::vector<std::string> arguments = {}) {
    std::string dir = makeTempDir();
    writeFile(dir + "/program.img", image);
    ProcessResult pack = runProcess({binDir + "/vorn", "pack", dir + "/program.img", "-o", dir + "/program"});
    EXPECT_EQ(pack.status, 0) << pack.err;
    arguments.insert(arguments.begin(), dir + "/program");
    return runProcess(arguments);
}

ProcessResult runImage(const ImageBuilder& image, std::vector<std::string> arguments = {}) {
    return runImage(image.build(), std::move(arguments));
}

// Code fragments.
const std::initializer_list<uint8_t> divideByZero = {0x31, 0xC9, 0xB8, 1, 0, 0, 0, 0x99, 0xF7, 0xF9};  // xor ecx,ecx; mov eax,1; cdq; idiv ecx
const std::initializer_list<uint8_t> illegal = {0x0F, 0x0B};                                         // ud2

}  // namespace

TEST(Executable, WithoutModuleRefusesToRun) {
    ProcessResult result = runProcess({binDir + "/vornrt"});
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "Unable to run Vorn Basic module\n");
}

TEST(Executable, MalformedImagesAreRefused) {
    ImageBuilder outside;
    outside.ret().symbol("_fend", 1);  // one past the end of the code
    ProcessResult result = runImage(outside);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "Unable to run Vorn Basic module\n");

    std::vector<uint8_t> trailing = ImageBuilder().ret().build();
    trailing.push_back(0xC3);  // a byte after the last table
    result = runImage(trailing);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "Unable to run Vorn Basic module\n");
}

TEST(Executable, MissingSymbolIsNamed) {
    ImageBuilder image;
    image.call("_fKEYDOWN").ret();
    ProcessResult result = runImage(image);
    EXPECT_EQ(result.status, 1);  // a failure to whoever started it
    EXPECT_EQ(result.err, "Can't find symbol: _fKEYDOWN\n");
}

TEST(Executable, ProgramThatReturnsShowsNothing) {
    ImageBuilder image;
    image.ret().symbol("__MAIN", 0);
    ProcessResult result = runImage(image, {"some", "arguments"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

// A run ended by a runtime error is a failure to the caller: exit status 1.
TEST(Executable, ProcessorFaultsBecomeRuntimeErrors) {
    struct Case {
        const char* text;
        ImageBuilder image;
    };
    std::vector<Case> cases;
    cases.push_back({"Integer divide by zero", ImageBuilder().code(divideByZero).ret()});
    cases.push_back({"Illegal instruction", ImageBuilder().code(illegal)});
    cases.push_back({"Memory access violation", ImageBuilder().code({0x31, 0xC0, 0x8B, 0x00, 0xC3})});  // mov eax,[0]
    ImageBuilder recursion;
    recursion.code({0x50}).call("_frecurse").symbol("_frecurse", 0);  // push eax; call self
    cases.push_back({"Stack overflow!", recursion});
    for (const Case& c : cases) {
        ProcessResult result = runImage(c.image);
        EXPECT_EQ(result.status, 1) << c.text;
        EXPECT_EQ(result.err, std::string(c.text) + "\n");
    }
}

TEST(Executable, FloatDivisionByZeroContinues) {
    ImageBuilder image;
    // fld1; fldz; fdivp; sub esp,4; fstp dword [esp]; fwait; add esp,4; then End
    image.code({0xD9, 0xE8, 0xD9, 0xEE, 0xDE, 0xF9, 0x83, 0xEC, 0x04, 0xD9, 0x1C, 0x24, 0x9B, 0x83, 0xC4, 0x04});
    image.call("_fend").code(illegal);
    ProcessResult result = runImage(image);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

TEST(Executable, EndFromANestedCallEndsQuietly) {
    ImageBuilder image;
    image.call("_fnested").code(illegal);
    int32_t nested = image.here();
    image.code({0x55, 0x89, 0xE5}).call("_fend").code(illegal).symbol("_fnested", nested);  // push ebp; mov ebp,esp
    ProcessResult result = runImage(image);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

TEST(Executable, ModuleFunctionHidesTheCommand) {
    // The program's own "end" returns, so the division after it runs and faults.
    ImageBuilder image;
    image.call("_fend").code(divideByZero).ret();
    int32_t ownEnd = image.here();
    image.ret().symbol("_fend", ownEnd);
    ProcessResult result = runImage(image);
    EXPECT_EQ(result.err, "Integer divide by zero\n");
}

TEST(Executable, PackingAgainReplacesTheModule) {
    std::string dir = makeTempDir();
    writeFile(dir + "/faulty.img", ImageBuilder().code(divideByZero).ret().build());
    ASSERT_EQ(runProcess({binDir + "/vorn", "pack", dir + "/faulty.img", "-o", dir + "/faulty"}).status, 0);
    EXPECT_EQ(runProcess({dir + "/faulty"}).err, "Integer divide by zero\n");

    std::vector<uint8_t> quiet = ImageBuilder().ret().build();
    ASSERT_EQ(writeWithResources(dir + "/faulty", {{resourceTypeData, moduleResourceId, quiet}}, dir + "/quiet"), "");
    EXPECT_EQ(findResource(dir + "/quiet", resourceTypeData, moduleResourceId), quiet);
    EXPECT_EQ(runProcess({dir + "/quiet"}).err, "");
    EXPECT_EQ(runProcess({binDir + "/vorn", "pack", dir + "/missing.img", "-o", dir + "/x"}).status, 1);
}
