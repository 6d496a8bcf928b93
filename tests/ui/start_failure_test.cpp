// The window program started on a set-up it cannot work with: the reason in
// the error dialog and on standard error as UTF-8, and a failed status, not
// an abort.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "process_runner.h"
#include "temp_drives.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::RunProcess;
using testing_support::WriteHostFile;

// An environment variable for the programs this test starts.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  Variable(const char* name, std::nullptr_t) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    unsetenv(name);
  }
  ~Variable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct BadSetUp {
  const char* name;
  // drives.conf with {root} for the test's folder; the program is in
  // {root}/prog.
  std::string driveTable;
  bool autoSettingTooLarge;
  std::string reason;  // UTF-8, in the dialog and on standard error
};

void PrintTo(const BadSetUp& setUp, std::ostream* os) { *os << setUp.name; }

// A copy of the program in a folder of its own, {root}/prog.
class ProgramCopy : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/muravelt-start-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    fs::create_directories(root_ + "/prog");
    fs::create_directories(root_ + "/elsewhere");
    fs::copy_file(MURAVELT_PROGRAM, Program());
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Program() const { return root_ + "/prog/muravelt"; }

  std::string root_;
};

class StartFailure : public ProgramCopy, public testing::WithParamInterface<BadSetUp> {};

std::string Replaced(std::string text, const std::string& root) {
  for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
    text.replace(at, 6, root);
  return text;
}

TEST_P(StartFailure, IsToldInTheErrorDialogAndEndsWithAFailedStatus) {
  const BadSetUp& setUp = GetParam();
  WriteHostFile(root_ + "/prog/drives.conf", Replaced(setUp.driveTable, root_));
  if (setUp.autoSettingTooLarge)
    WriteHostFile(root_ + "/prog/Muravelt.auto", std::string((1 << 20) + 1, ';'));
  const std::string answers = root_ + "/answers.txt";
  const Variable answerer("LD_PRELOAD", MURAVELT_DIALOG_ANSWERER);
  const Variable answersFile("MURAVELT_TEST_ANSWERS", answers);
  const Variable platform("QT_QPA_PLATFORM", "offscreen");
  // A sanitized program takes a library loaded before its runtime; what it
  // leaves at its end is no matter here.
  const char* asan = getenv("ASAN_OPTIONS");
  const Variable sanitizer("ASAN_OPTIONS", std::string(asan ? asan : "") +
                                               ":verify_asan_link_order=0:detect_leaks=0");

  const testing_support::ProcessResult result = RunProcess({Program()});

  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  ASSERT_TRUE(fs::exists(answers)) << "no dialog; standard error: " << result.err;
  const std::string shown = ReadHostFile(answers);
  EXPECT_TRUE(shown.starts_with("ｴﾗｰ\t")) << shown;
  EXPECT_NE(shown.find(setUp.reason), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << "one dialog: " << shown;
  EXPECT_NE(result.err.find("Muravelt: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(setUp.reason), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, StartFailure,
    testing::Values(
        BadSetUp{"a drive table it cannot read", "c: fxd {root}\n", false, "drives.conf"},
        BadSetUp{"a program folder no drive holds", "c: fixed {root}/elsewhere\n", false,
                 "を収めるドライブがありません"},
        BadSetUp{"a setting it cannot read", "c: fixed {root}\n", true,
                 "Muravelt.auto は 1 MiB を超えている"}));

// Without a window system there is no dialog: the terminal alone hears it.
TEST_F(ProgramCopy, WithoutADisplayItEndsWithAFailedStatus) {
  WriteHostFile(root_ + "/prog/drives.conf", "c: fixed " + root_ + "\n");
  const Variable platform("QT_QPA_PLATFORM", "xcb");
  const Variable display("DISPLAY", nullptr);
  const Variable wayland("WAYLAND_DISPLAY", nullptr);

  const testing_support::ProcessResult result = RunProcess({Program()});

  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("Muravelt: "), std::string::npos) << result.err;
}

}  // namespace
