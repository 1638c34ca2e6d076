// CallDLL into a small library built with the tests.
#include "io/bank_commands.h"
#include "io_test_support.h"

using namespace io_test;

namespace {

class CallDllTest : public IoTest {
protected:
    static int bankWith(const Bytes& bytes) {
        int bank = CreateBank(static_cast<int>(bytes.size()));
        for (size_t i = 0; i < bytes.size(); ++i) PokeByte(bank, static_cast<int>(i), bytes[i]);
        return bank;
    }
};

TEST_F(CallDllTest, PassesBanksAndReturnsTheResult) {
    int in = bankWith({1, 2, 3, 4});
    int out = CreateBank(3);
    EXPECT_EQ(CallDLL(arg(VORN_TEST_LIBRARY), arg("sum_and_reverse"), in, out), 10);
    EXPECT_EQ(PeekByte(out, 0), 4);
    EXPECT_EQ(PeekByte(out, 1), 3);
    EXPECT_EQ(PeekByte(out, 2), 2);
    EXPECT_EQ(CallDLL(arg(VORN_TEST_LIBRARY), arg("describe_arguments"), 0, 0), 0);
    EXPECT_EQ(CallDLL(arg(VORN_TEST_LIBRARY), arg("describe_arguments"), in, 0), 1 | 4 << 4);
    EXPECT_EQ(CallDLL(arg(VORN_TEST_LIBRARY), arg("describe_arguments"), 0, out), 2 | 3 << 12);
}

// The stack is restored after every call, whoever removes the arguments.
TEST_F(CallDllTest, BothCleanupConventionsWork) {
    int in = CreateBank(7);
    int out = CreateBank(9);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(CallDLL(arg(VORN_TEST_LIBRARY), arg("sizes_callee_cleans"), in, out), 7009);
        ASSERT_EQ(CallDLL(arg(VORN_TEST_LIBRARY), arg("describe_arguments"), in, out), 3 | 7 << 4 | 9 << 12);
    }
}

TEST_F(CallDllTest, MissingLibrariesAndFunctionsGiveZero) {
    EXPECT_EQ(CallDLL(arg("no_such_library.dll"), arg("sum_and_reverse"), 0, 0), 0);
    EXPECT_EQ(CallDLL(arg(VORN_TEST_LIBRARY), arg("no_such_function"), 0, 0), 0);
    EXPECT_EQ(CallDLL(nullptr, arg("getpid"), 0, 0), 0);  // no name is no library, not the program itself
}

// A program names its library as it would on its own system: a .dll beside it, in any case.
TEST_F(CallDllTest, ADllNameFindsTheSharedLibraryInTheCurrentFolder) {
    std::filesystem::copy_file(VORN_TEST_LIBRARY, "Helper.so");
    int in = bankWith({5, 6});
    EXPECT_EQ(CallDLL(arg("HELPER.DLL"), arg("sum_and_reverse"), in, 0), 11);
}

}  // namespace
