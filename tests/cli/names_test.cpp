// Names that CP932 cannot hold, end to end through the executable: backed
// up under their exact names, shown and logged in their CP932 forms,
// skipped by the next run, verified and restored under their exact names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "case_twins.h"
#include "cli_sandbox.h"
#include "platform/cp932.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::SetHostMTime;
using testing_support::WriteHostFile;
using Texts = std::vector<std::string>;

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// Every file under root by its relative path (UTF-8): content and time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> TreeState(
    const std::string& root) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(PathOf(root))) {
    if (!entry.is_regular_file()) continue;
    files[Utf8Of(fs::relative(entry.path(), PathOf(root)))] = {ReadHostFile(Utf8Of(entry.path())),
                                                               entry.last_write_time()};
  }
  return files;
}

// The files of the listed folder "Données", each with its name as content,
// and their report lines in listing order: the forms sort by their CP932
// bytes, the escapes' digits among them.
const struct {
  const char* host;  // below the listed folder
  const char* line;  // the run's report line
} kFiles[] = {
    {"Beyoncé - Halo.mp3", "   Beyonc〓U+00E9〓 - Halo.mp3"},
    {"café.txt", "   caf〓U+00E9〓.txt"},
    {"caf〓U+00E9〓.txt", "   caf〓U+3013〓U+00E9〓U+3013〓.txt"},  // looks like a form
    {"naïve.doc", "   na〓U+00EF〓ve.doc"},
    {"😀 smile.txt", "   〓U+1F600〓 smile.txt"},
    {"〜−¥.txt", "   〓U+301C〓〓U+2212〓〓U+00A5〓.txt"},
    {"简体中文.txt", "   〓U+7B80〓体中文.txt"},
    {"안녕하세요.txt", "   〓U+C548〓〓U+B155〓〓U+D558〓〓U+C138〓〓U+C694〓.txt"},
    // 表 ends in the byte of "\" (0x95 0x5C), next to an escape.
    {"表é/é表.txt", "     〓U+00E9〓表.txt"},
    {"表é.txt", "   表〓U+00E9〓.txt"},
};

// The log as standard output shows it: UTF-8, lines ended by LF.
std::string LogAsPrinted(const CliSandbox& cli) {
  const std::string log =
      platform::cp932::ToUtf8Lossy(ReadHostFile(cli.ExeFile("Muravelt.log")));
  return std::regex_replace(log, std::regex("\r\n"), "\n");
}

TEST(Names, EveryNameIsBackedUpVerifiedAndRestoredUnderItsExactName) {
  CliSandbox cli;
  for (const auto& f : kFiles) {
    const std::string source = cli.Host('c', std::string("src/Données/") + f.host);
    WriteHostFile(source, f.host);
    SetHostMTime(source, {2004, 1, 20, 9, 0, 0});
  }
  cli.PrepareMedium("");
  const ProcessResult added = cli.Run({"list", "add", cli.Host('c', "src/Données")});
  ASSERT_EQ(added.exitCode, 0) << added.err;

  const ProcessResult planned = cli.Run({"backup", "--dry-run"});
  ASSERT_EQ(planned.exitCode, 0) << planned.err;
  EXPECT_NE(planned.out.find("  C:\\src\\Donn〓U+00E9〓es\\表〓U+00E9〓\\〓U+00E9〓表.txt\n"),
            std::string::npos)
      << planned.out;
  EXPECT_NE(planned.out.find(std::to_string(std::size(kFiles)) + " files, "), std::string::npos)
      << planned.out;

  const ProcessResult first = cli.Run({"backup"});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  Texts expected{"C:\\src\\Donn〓U+00E9〓es << Dir >>"};
  for (const auto& f : kFiles) {
    if (std::string(f.host).starts_with("表é/")) expected.push_back("   表〓U+00E9〓 << Dir >>");
    expected.push_back(std::string(f.line) + " ★2004-01-20 09:00:00");
  }
  const Texts lines = Lines(first.out);
  ASSERT_GE(lines.size(), 2u) << first.out;
  EXPECT_EQ(Texts(lines.begin() + 2, lines.end()), expected);
  for (const auto& f : kFiles)
    EXPECT_EQ(ReadHostFile(cli.Host('e', std::string("Données/") + f.host)), f.host);

  const ProcessResult second = cli.Run({"backup"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  const Texts again = Lines(second.out);
  ASSERT_GE(again.size(), 2u) << second.out;
  EXPECT_EQ(Texts(again.begin() + 2, again.end()),
            (Texts{"C:\\src\\Donn〓U+00E9〓es << Dir >>", "   表〓U+00E9〓 << Dir >>"}));
  EXPECT_EQ(LogAsPrinted(cli), first.out + second.out);

  const ProcessResult verified = cli.Run({"verify", "--content"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find(std::to_string(std::size(kFiles)) + " files checked"),
            std::string::npos)
      << verified.out;

  // The folder on the medium by its drive path, and by its host path;
  // targets whose own names CP932 cannot hold. A drive path takes a name
  // in its form, but on Windows, where it is a host path too.
#ifdef _WIN32
  const std::string folder = "e:\\Données";
#else
  const std::string folder = "e:\\Donn〓U+00E9〓es";
#endif
  const ProcessResult restored = cli.Run({"restore", folder, cli.Host('c', "Résumé")});
  ASSERT_EQ(restored.exitCode, 0) << restored.out << restored.err;
  EXPECT_EQ(TreeState(cli.Host('c', "Résumé")), TreeState(cli.Host('c', "src/Données")));
  testing_support::MakeHostDirs(cli.Host('c', "Ünïcode"));
  const ProcessResult byHostPath =
      cli.Run({"restore", cli.Host('e', "Données"), cli.Host('c', "Ünïcode/back")});
  ASSERT_EQ(byHostPath.exitCode, 0) << byHostPath.out << byHostPath.err;
  EXPECT_EQ(TreeState(cli.Host('c', "Ünïcode/back")), TreeState(cli.Host('c', "src/Données")));
}

// Of names a Windows medium holds as one (another case of a letter, ASCII
// or not), the first is backed up and the others refused, the same every
// run; names it holds apart are each backed up.
TEST(Names, OfNamesOneMediumHoldsAsOneTheFirstIsBackedUpEveryRun) {
  CliSandbox cli;
  cli.Map('d', platform::DriveKind::Fixed);
  WriteCaseTwins(cli, 'd', "src/Data");
  cli.PrepareMedium("DIR=D:\\src\\Data\r\n");
  std::set<std::string> backedUp;
  for (const CaseTwin& t : kCaseTwins) {
    if (t.backedUp) backedUp.insert(t.host);
  }

  const ProcessResult first = cli.Run({"backup"});
  EXPECT_EQ(first.exitCode, 6) << first.out << first.err;
  const Texts lines = Lines(first.out);
  ASSERT_GE(lines.size(), 2u) << first.out;
  EXPECT_EQ(Texts(lines.begin() + 2, lines.end()),
            CaseTwinLines("D:\\src\\Data << Dir >>", true));
  std::set<std::string> onMedium;
  for (const auto& entry : fs::directory_iterator(PathOf(cli.Host('e', "Data"))))
    onMedium.insert(Utf8Of(entry.path().filename()));
  EXPECT_EQ(onMedium, backedUp);
  for (const std::string& name : backedUp)
    EXPECT_EQ(ReadHostFile(cli.Host('e', "Data/" + name)), name);

  const ProcessResult second = cli.Run({"backup"});
  EXPECT_EQ(second.exitCode, 6) << second.out << second.err;
  const Texts again = Lines(second.out);
  ASSERT_GE(again.size(), 2u) << second.out;
  EXPECT_EQ(Texts(again.begin() + 2, again.end()),
            CaseTwinLines("D:\\src\\Data << Dir >>", false));
}

}  // namespace
}  // namespace cli_test
