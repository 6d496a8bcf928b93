// The dry run walks with a counting step where the run copies: both must
// meet the same files, whatever is already on the medium and wherever the
// walk is stopped.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/folder_walk.h"
#include "run_fixture.h"

namespace engine_tests {
namespace {

using Names = std::vector<std::string>;

std::string LastName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// Writes nothing; keeps the last name of every file and folder handed over.
struct RecordingStep {
  void OnMissingFolder(const std::string& folder) { folders.push_back(folder); }
  void OnFileDiffers(const engine::WalkedFile& file, engine::ReportWriter&) {
    EXPECT_EQ(LastName(file.source), file.entry.Name);
    files.push_back(file.entry.Name);
    if (file.mediumHasCopy) differing.push_back(file.entry.Name);
  }
  void OnFileMatches(const engine::WalkedFile& file, engine::ReportWriter&) {
    EXPECT_EQ(LastName(file.source), file.entry.Name);
    EXPECT_EQ(LastName(file.destination), file.entry.Name);
    EXPECT_TRUE(file.mediumHasCopy);
    matched.push_back(file.entry.Name);
  }
  Names folders;
  Names files;
  Names differing;  // of the files: those with an older copy on the medium
  Names matched;
};


// The names, without indent or folder, in the report lines that carry marker.
Names Marked(const std::vector<std::string>& lines, const std::string& marker) {
  Names names;
  for (const std::string& line : lines) {
    const std::size_t at = line.find(marker);
    const std::size_t start = line.find_first_not_of(' ');
    if (at != std::string::npos) names.push_back(LastName(line.substr(start, at - start)));
  }
  return names;
}

// The lines without the copied-file ones, which are the step's to add.
std::vector<std::string> WalkLines(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& line) { return line.find(" ★") != std::string::npos; });
  return lines;
}

class WalkAgreesWithRun : public RunFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Data: a.txt (already on the medium), h.txt (hidden), link (dangling),
  // Sub with b.txt, z.txt (an older copy on the medium); More: m.txt; a
  // listed folder that is missing.
  WalkAgreesWithRun() {
    List({"DIR=C:\\Work\\Data", "DIR=C:\\Work\\Gone", "DIR=C:\\Work\\More"});
    for (const char* f : {"Data/a.txt", "Data/h.txt", "Data/Sub/b.txt", "Data/z.txt",
                          "More/m.txt"})
      Source(std::string("Work/") + f, f);
    EXPECT_TRUE(platform::Env::Default()->FileSetAttr("C:\\Work\\Data\\h.txt",
                                                      platform::faHidden));
    EXPECT_EQ(symlink("nowhere", drives_.Host('c', "Work/Data/link").c_str()), 0);
    const std::string onMedium = drives_.Host('e', "Data/a.txt");
    testing_support::WriteHostFile(onMedium, "Data/a.txt");
    testing_support::SetHostMTime(onMedium, kFileTime);
    testing_support::WriteHostFile(drives_.Host('e', "Data/z.txt"), "old");
  }
};

TEST_P(WalkAgreesWithRun, StepMeetsTheFilesTheRunCopies) {
  const int abortAtPump = GetParam();
  engine::RunState walkState;
  testing_support::RecordingView walkView(walkState, abortAtPump);
  RecordingStep step;
  engine::FolderWalk(Context(), walkState, walkView).WalkList(step);
  EXPECT_FALSE(platform::Env::Default()->DirectoryExists("e:\\Data\\Sub"));
  EXPECT_EQ(walkState.Depth, 0);

  Run(abortAtPump);
  EXPECT_EQ(step.files, Marked(view_->lines, " ★"));
  EXPECT_EQ(walkView.lines, WalkLines(Body()));
  EXPECT_EQ(walkView.pumps, view_->pumps);
  EXPECT_EQ(walkState.AbortFlag, state_->AbortFlag);
  // Every folder the run reports that the medium lacked is one the step
  // was asked to make.
  Names folders;
  for (const std::string& path : step.folders) folders.push_back(LastName(path));
  Names missing = Marked(view_->lines, " << Dir >>");
  std::erase(missing, "Data");  // on the medium already
  EXPECT_EQ(folders, missing);
  // Each file is handed over once, as differing or as matching.
  if (abortAtPump == 0) {
    EXPECT_EQ(step.matched, Names{"a.txt"});
    EXPECT_EQ(step.differing, Names{"z.txt"});
  }
}

// 0 never stops; the full walk makes fewer than 16 pumps.
INSTANTIATE_TEST_SUITE_P(StopPoints, WalkAgreesWithRun, ::testing::Range(0, 16));

class WalkSizes : public RunFixture {};

TEST_F(WalkSizes, ASourceAbove4GiBDiffersFromACopyOfItsLow32Bits) {
  List({"DIR=C:\\Data"});
  const std::string source = drives_.Host('c', "Data/big.img");
  testing_support::WriteHostFile(source, "");
  ASSERT_EQ(truncate(source.c_str(), (4LL << 30) + 1), 0);
  testing_support::SetHostMTime(source, kFileTime);
  const std::string copy = drives_.Host('e', "Data/big.img");
  testing_support::WriteHostFile(copy, "x");
  testing_support::SetHostMTime(copy, kFileTime);

  engine::RunState state;
  testing_support::RecordingView view(state, 0);
  RecordingStep step;
  engine::FolderWalk(Context(), state, view).WalkList(step);
  EXPECT_EQ(step.files, Names{"big.img"});
  EXPECT_EQ(step.matched, Names{});
}

}  // namespace
}  // namespace engine_tests
