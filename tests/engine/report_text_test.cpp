// Report lines with control bytes: shown in caret form, so that the text
// files keep every line and every later block of the log.
#include <gtest/gtest.h>

#include "engine/report_text.h"
#include "engine/run_log.h"
#include "run_fixture.h"

namespace engine_tests {
namespace {

TEST(VisibleReportTextTest, ShowsControlBytesInCaretForm) {
  const struct {
    std::string text;
    std::string visible;
  } cases[] = {
      {"", ""},
      {"Photos 写真", "Photos 写真"},
      {"a\x1A" "b", "a^Zb"},
      {"\r\n", "^M^J"},
      {std::string("\t\0\x1F\x7F", 4), "^I^@^_^?"},
      // Second bytes of double-byte characters are no control bytes.
      {"表\x1Aソ", "表^Zソ"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::VisibleReportText(c.text), c.visible) << c.text;
}

class ReportLinesTest : public RunFixture {};

TEST_F(ReportLinesTest, AHandWrittenCommentReachesTheLogWhole) {
  engine::FolderList.Comment = "写真\x1Aメモ\r\nend";
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");

  std::vector<std::string> logged;
  for (int run = 0; run < 2; ++run) {
    Run();
    EXPECT_EQ(view_->lines[2], "コメント： 写真^Zメモ^M^Jend");
    platform::StringList report;
    for (const std::string& line : view_->lines) report.Add(line);
    engine::WriteRunLog(platform::Env::Default(), report, *state_);
    logged.insert(logged.end(), view_->lines.begin(), view_->lines.end());
  }

  const int log = filesub::_fopen("C:\\prog\\Muravelt.log", "r");
  std::vector<std::string> read;
  std::string line;
  while (!filesub::_feof(log)) {
    filesub::_fgets(log, line);
    read.push_back(line);
  }
  filesub::_fclose(log);
  EXPECT_EQ(read, logged);
}

}  // namespace
}  // namespace engine_tests
