// Both programs say which version they are, and the editor says it without a display.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

using testing_support::RunProcess;

TEST(Version, EachProgramPrintsItsNameAndTheVersionOfTheBuild) {
    const struct {
        const char* Program;
        std::string Expected;
    } kPrograms[] = {
        {QUORVEX_PATH, "quorvex " PROJECT_VERSION "\n"},
        {TAMBLO_PATH, "tamblo " PROJECT_VERSION "\n"},
    };
    for (const auto& program : kPrograms) {
        const auto result = RunProcess(program.Program, {"--version"});
        EXPECT_EQ(result.status, 0) << program.Program;
        EXPECT_EQ(result.out, program.Expected);
        EXPECT_EQ(result.err, "") << program.Program;
    }
}

}  // namespace
