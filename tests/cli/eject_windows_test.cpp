// muravelt-cli.exe eject under Wine: the PC's own disk is refused before
// Windows is asked to eject anything.
#include <gtest/gtest.h>

#include "cli_sandbox.h"

namespace cli_test {
namespace {

TEST(EjectWindows, TheFixedDiskThatHoldsTheProgramIsRefused) {
  const CliSandbox cli;
  const ProcessResult result = cli.Run({"eject", "c:"});
  EXPECT_EQ(result.exitCode, 9);
  EXPECT_EQ(Lines(result.err),
            std::vector<std::string>{"muravelt-cli: C: は固定ディスクのため取り外せません"});
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace cli_test
