// Random programs give the same log whichever way they are compiled: by the plain code path (every value in
// memory, no optimiser), by the optimising one, and optimised with the debug build's checks.
#include <gtest/gtest.h>

#include "compile_helpers.h"
#include "random_program.h"

namespace {

std::vector<std::string> runLog(const std::string& program, bool debug, bool optimize) {
    vorn::CompileOptions options;
    options.debug = debug;
    options.optimize = optimize;
    vorn::CompileResult result = vorn::compileText("random.vb", program, registeredNames(), options);
    if (!result.ok()) {
        ADD_FAILURE() << result.errors[0].text() << "\n" << program;
        return {};
    }
    LinkedRun run(result.image);
    if (!run.linked()) {
        ADD_FAILURE() << "does not link\n" << program;
        return {};
    }
    run.run();
    for (const std::string& m : run.messages()) EXPECT_EQ(m.rfind("serious", 0), std::string::npos) << m << "\n" << program;
    return run.log();
}

// Each run starts the whole runtime, so the programs are few and large; every third one also runs with
// the debug build's checks.
TEST(Differential, RandomProgramsRunAlikeOptimisedAndPlain) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::string program = RandomProgram(seed).generate();
        std::vector<std::string> plain = runLog(program, false, false);
        ASSERT_FALSE(plain.empty()) << program;
        EXPECT_EQ(runLog(program, false, true), plain) << "seed " << seed << "\n" << program;
        if (seed % 3 == 0) {
            EXPECT_EQ(runLog(program, true, true), plain) << "seed " << seed << " (debug)\n" << program;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
