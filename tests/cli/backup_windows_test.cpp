// A backup where Windows behaves in its own way: a source that another
// program holds open, the attributes Windows keeps on the medium, and a
// full medium.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "cli_sandbox.h"
#include "held_file.h"
#include "platform/win32/wide_text.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::LinuxPath;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

DWORD AttributesOf(const std::string& hostPath) {
  std::wstring wide;
  platform::win32::Utf8ToWide(hostPath, &wide);
  return GetFileAttributesW(wide.c_str());
}

class WindowsBackup : public testing::Test {
 protected:
  void SetUp() override {
    WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha");
    WriteHostFile(cli_.Host('c', "src/Data/b.txt"), "bravo");
    cli_.PrepareMedium("DIR=C:\\src\\Data\r\n");
  }

  CliSandbox cli_;
};

TEST_F(WindowsBackup, ASourceAnotherProgramHoldsIsNotBackedUpAndTheRunGoesOn) {
  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  WriteHostFile(cli_.Host('c', "src/Data/a.txt"), "alpha 2");
  WriteHostFile(cli_.Host('c', "src/Data/b.txt"), "bravo");

  const testing_support::HeldFile held(cli_.Host('c', "src/Data/a.txt"));
  const ProcessResult result = cli_.Run({"backup"});
  EXPECT_EQ(result.exitCode, 6) << result.err;
  EXPECT_NE(result.out.find("   a.txt ×オープン失敗 ("), std::string::npos) << result.out;
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/a.txt")), "alpha");
  EXPECT_EQ(ReadHostFile(cli_.Host('e', "Data/b.txt")), "bravo");
}

TEST_F(WindowsBackup, TheCopyKeepsHiddenSystemAndReadOnly) {
  struct Case {
    const char* name;
    DWORD attributes;
  };
  const Case cases[] = {
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"system", FILE_ATTRIBUTE_SYSTEM},
      {"readonly", FILE_ATTRIBUTE_READONLY},
      {"all", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY},
  };
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
  for (const Case& c : cases) {
    const std::string source = cli_.Host('c', std::string("src/Data/") + c.name);
    WriteHostFile(source, c.name);
    std::wstring wide;
    platform::win32::Utf8ToWide(source, &wide);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), c.attributes)) << c.name;
  }
  const ProcessResult result = cli_.Run({"backup"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const Case& c : cases) {
    const std::string copy = cli_.Host('e', std::string("Data/") + c.name);
    EXPECT_EQ(ReadHostFile(copy), c.name);
    EXPECT_EQ(AttributesOf(copy) & kKept, c.attributes) << c.name;
  }
  EXPECT_EQ(AttributesOf(cli_.Host('e', "Data/a.txt")) & kKept, 0u);
}

// Runs "muravelt-cli backup" with e: on a 64 KiB tmpfs that holds what e:
// holds now, in a private mount namespace. Wine's server opens the files,
// so the run has a server of its own in there, on an overlay of the prefix
// that keeps what that server writes from the shared one. Leaves the
// output in <scratch>/out and err and a copy of the medium in
// <scratch>/medium; returns the exit status, or -1 without a namespace.
int BackupOnFullMedium(const CliSandbox& cli, const std::string& scratch) {
  WriteHostFile(scratch + "/start.sh", R"sh(PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
unshare -rm /bin/sh "$1/run.sh" "$@"
echo $? >"$1/status.tmp" && mv "$1/status.tmp" "$1/status"
)sh");
  WriteHostFile(scratch + "/run.sh", R"sh(scratch=$1 e=$2 WINEPREFIX=$3 exe=$4
export WINEPREFIX
mkdir "$scratch/stage" "$scratch/overlay" "$scratch/medium" &&
  cp -a "$e/." "$scratch/stage" &&
  mount -t tmpfs -o size=64k tmpfs "$e" &&
  cp -a "$scratch/stage/." "$e" &&
  mount -t tmpfs tmpfs "$scratch/overlay" &&
  mkdir "$scratch/overlay/u" "$scratch/overlay/w" &&
  mount -t overlay overlay -o "lowerdir=$WINEPREFIX,upperdir=$scratch/overlay/u,workdir=$scratch/overlay/w" "$WINEPREFIX" &&
  mkdir -p "/tmp/.wine-$(id -u)" && mount -t tmpfs -o mode=700 tmpfs "/tmp/.wine-$(id -u)" ||
  exit 100
wine "$exe" backup --trust </dev/null >"$scratch/out" 2>"$scratch/err"
status=$?
wineserver -k
cp -a "$e/." "$scratch/medium"
exit $status
)sh");
  wchar_t prefix[4096];
  const DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 4096);
  if (n == 0 || n >= 4096) throw std::runtime_error("WINEPREFIX is not set");
  const std::string prefixUtf8 = platform::win32::WideToUtf8(std::wstring_view(prefix, n));
  const std::string dir = LinuxPath(scratch);
  testing_support::StartLinuxProgram("/bin/sh", {dir + "/start.sh", dir, LinuxPath(cli.Host('e')),
                                                 prefixUtf8, "C:\\prog\\" + std::string(kExeName)});
  for (int i = 0; i < 1800 && !fs::exists(scratch + "/status"); ++i) Sleep(100);
  if (!fs::exists(scratch + "/err")) return -1;
  return std::stoi(ReadHostFile(scratch + "/status"));
}

// The run stops with its own status; the file it was replacing keeps its
// previous copy, and the temporary copy is gone.
TEST_F(WindowsBackup, AFullMediumStopsTheRunAndKeepsThePreviousCopy) {
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), "old");
  ASSERT_EQ(cli_.Run({"backup"}).exitCode, 0);
  WriteHostFile(cli_.Host('c', "src/Data/big.bin"), std::string(1 << 20, 'x'));

  const std::string scratch = cli_.Root() + "/full";
  const int status = BackupOnFullMedium(cli_, scratch);
  if (status == -1) GTEST_SKIP() << "no private mount namespace here (unshare -rm refused)";
  const std::string err = ReadHostFile(scratch + "/err");
  EXPECT_EQ(status, 4) << err;
  EXPECT_NE(err.find("the run stopped: big.bin"), std::string::npos) << err;
  EXPECT_NE(ReadHostFile(scratch + "/out").find("big.bin"), std::string::npos);
  EXPECT_EQ(ReadHostFile(scratch + "/medium/Data/big.bin"), "old");
  EXPECT_EQ(ReadHostFile(scratch + "/medium/Data/a.txt"), "alpha");
  EXPECT_EQ(TempCopyIn(scratch + "/medium/Data"), "");
}

}  // namespace
}  // namespace cli_test
