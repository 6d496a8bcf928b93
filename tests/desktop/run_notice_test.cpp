/*
 * Tests the pieces of the notice shown after a run. CountReport scans report lines for copied
 * files and problem lines. MediumName picks the comment or the drive. NoticeOfRun turns RunFigures
 * into a UTF-8 title and body. This file's literals are CP932, so notice texts are converted back
 * before being compared.
 */
#include "desktop/run_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"

namespace {

using desktop::RunEnding;
using desktop::RunFigures;

// Keeps the lines in their given order, as a run's report would hold them.
platform::StringList Report(const std::vector<std::string>& lines) {
  platform::StringList report;
  for (const std::string& line : lines) report.Add(line);
  return report;
}

// The notice's texts back in CP932, to compare with this file's literals.
std::string Cp932(const std::string& utf8) {
  std::string out;
  // A text that cannot be converted fails the test here, not in a later comparison.
  EXPECT_TRUE(platform::cp932::FromUtf8(utf8, &out)) << utf8;
  return out;
}

TEST(RunNoticeTest, CountsCopiedFilesAndProblemsByTheirMarkers) {
  RunFigures figures;
  desktop::CountReport(Report({"",
                               "***  Muravelt  2004-01-24 / 10:15:30  ***",
                               "コメント： 写真",
                               "C:\\Work << Dir >>",
                               "   a.txt ★2004-01-20 09:00:00",
                               "   Sub << Dir >>",
                               "     b★c.txt ★2004-01-21 10:00:00",
                               "     a×b.txt ★2004-01-21 10:00:00",
                               "   locked.txt ×読めない (アクセスが拒否されました)",
                               "   note.txt ※日時を保てない",
                               "×書込み失敗 (ディスクがいっぱいです) メディアに書き込みきれなかった"}),
                        &figures);
  // Three lines end in ★ and a date: a.txt, b★c.txt and a×b.txt. The ★ and × inside file names do
  // not change how those lines count.
  EXPECT_EQ(figures.filesCopied, 3);
  // The ※ line, the folder lines and the header are not problems. Only the locked file's × line
  // and the write failure are, kept in report order.
  EXPECT_EQ(figures.problems,
            (std::vector<std::string>{"locked.txt ×読めない (アクセスが拒否されました)",
                                      "×書込み失敗 (ディスクがいっぱいです) メディアに書き込みきれなかった"}));
}

TEST(RunNoticeTest, NamesTheMediumByItsCommentElseItsDrive) {
  EXPECT_EQ(desktop::MediumName("写真", 'e'), "写真");
  // With an empty comment, e gives "E:".
  EXPECT_EQ(desktop::MediumName("", 'e'), "E:");
}

struct NoticeCase {
  RunEnding ending;
  bool removable;
  int problems;
  std::string title;
  std::vector<std::string> inBody;
  std::vector<std::string> notInBody;
};

class RunNoticeTexts : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(RunNoticeTexts, TellTheEndingTheFiguresAndWhetherToRemove) {
  const NoticeCase& c = GetParam();
  RunFigures figures;
  figures.medium = "写真";
  // Twelve files copied in every case. The problems are named p1.txt upward, so the body checks
  // can find each one by name.
  figures.filesCopied = 12;
  for (int i = 1; i <= c.problems; ++i)
    figures.problems.push_back("p" + std::to_string(i) + ".txt ×読めない");
  figures.ending = c.ending;
  figures.removable = c.removable;
  const desktop::RunNotice notice = desktop::NoticeOfRun(figures);
  EXPECT_EQ(Cp932(notice.titleUtf8), c.title);
  const std::string body = Cp932(notice.bodyUtf8);
  EXPECT_NE(body.find("コピーしたファイル: 12\n"), std::string::npos) << body;
  EXPECT_NE(body.find("問題: " + std::to_string(c.problems) + "\n"), std::string::npos) << body;
  for (const std::string& text : c.inBody) EXPECT_NE(body.find(text), std::string::npos) << text;
  for (const std::string& text : c.notInBody)
    EXPECT_EQ(body.find(text), std::string::npos) << text;
}

// With five problems, the body lists p1 to p3, then says two more remain ("ほか 2 件"), so p4 is
// absent. A stopped run on a medium that is not removable says not to remove it yet, and never
// says it can be removed.
INSTANTIATE_TEST_SUITE_P(
    Endings, RunNoticeTexts,
    ::testing::Values(
        NoticeCase{RunEnding::Complete, true, 0, "写真 のバックアップが終わりました",
                   {"メディアを取り外せます。"}, {"×", "ほか"}},
        NoticeCase{RunEnding::Complete, true, 3, "写真 のバックアップが終わりました",
                   {"  p1.txt ×読めない\n", "  p3.txt ×読めない\n"}, {"ほか"}},
        // The rest of a long list is in the log.
        NoticeCase{RunEnding::Complete, true, 5, "写真 のバックアップが終わりました",
                   {"  p3.txt ×読めない\n", "ほか 2 件"}, {"p4.txt"}},
        NoticeCase{RunEnding::Aborted, true, 0, "写真 のバックアップを中断しました",
                   {"メディアを取り外せます。"}, {}},
        NoticeCase{RunEnding::Stopped, false, 1, "写真 のバックアップが途中で止まりました",
                   {"まだ取り外さないでください。"}, {"取り外せます"}}));

}  // namespace
