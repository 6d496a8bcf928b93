// A run over a source folder on a failing disk, the faults coming from the
// kernel itself (a FUSE file system of the test's own, faulty_fuse.h):
// every entry that is not backed up has its line with the system's own
// reason, the folder whose reading broke off has one too, and what could
// be read is on the medium.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faulty_fuse.h"
#include "platform/errors.h"
#include "platform/error_codes.h"
#include "platform/posix/local_time.h"
#include "private_mounts.h"
#include "run_fixture.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;
using testing_support::FaultyNode;

std::string Reason(int code) { return " (" + platform::SystemErrorText(code) + ")"; }

struct FaultyFile {
  const char* name;
  FaultyNode::Fault fault;
  std::string line;  // its report line
};

const std::string kIo = Reason(platform::kErrIoDevice);

// In the folder's order; the reading breaks off before the last one.
const std::vector<FaultyFile> kFiles = {
    {"a.txt", FaultyNode::None, "   a.txt ★2004-01-20 09:00:00"},
    {"b.txt", FaultyNode::LookUpFails, "   b.txt ×属性を読めない" + kIo},
    {"c.txt", FaultyNode::StatFailsOnceOpen, "   c.txt ×オープン失敗" + kIo},
    {"d.txt", FaultyNode::None, "   d.txt ★2004-01-20 09:00:00"},
    {"e.txt", FaultyNode::None, {}},  // never read
};

class FailingDiskTest : public RunFixture {};

TEST_F(FailingDiskTest, EveryEntryNotBackedUpHasItsRealReason) {
  if (!testing_support::RunInPrivateMounts()) return;
  std::vector<FaultyNode> nodes;
  for (const FaultyFile& f : kFiles)
    nodes.push_back({.path = f.name, .content = f.name, .fault = f.fault});
  const std::string folder = drives_.Host('c', "Data");
  testing_support::MakeHostDirs(folder);
  const testing_support::FaultyFuse disk(folder, std::move(nodes),
                                         platform::posix::TimeOfLocal(kFileTime).value(),
                                         static_cast<int>(kFiles.size()) - 1);
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  List({"DIR=C:\\Data"});

  EXPECT_EQ(Run(), engine::RunOutcome::Complete);
  Lines expected{"C:\\Data << Dir >>", "C:\\Data ×一覧を最後まで読めない" + kIo};
  for (const FaultyFile& f : kFiles)
    if (!f.line.empty()) expected.push_back(f.line);
  EXPECT_EQ(Body(), expected);
  EXPECT_TRUE(state_->SomeNotBackedUp);
  EXPECT_EQ(Medium("Data/a.txt"), "a.txt");
  EXPECT_EQ(Medium("Data/d.txt"), "d.txt");
  for (const char* missing : {"b.txt", "c.txt", "e.txt"})
    EXPECT_FALSE(platform::Env::Default()->FileExists(std::string("e:\\Data\\") + missing))
        << missing;
}

}  // namespace
}  // namespace engine_tests
