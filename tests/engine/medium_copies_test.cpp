// A run finds the copies of a folder's files from one listing of their
// mirror folder, and looks a file's copy up on its own only when that
// listing lacks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/vector_listing.h"
#include "run_fixture.h"
#include "scoped_env.h"

namespace engine_tests {
namespace {

using Lines = std::vector<std::string>;

bool OnMedium(const std::string& path) {
  return path.size() > 2 && platform::cp932::AsciiLower(path.substr(0, 2)) == "e:";
}

bool IsFolderPattern(const std::string& pattern) {
  return pattern.size() >= 4 && pattern.compare(pattern.size() - 4, 4, "\\*.*") == 0;
}

// Leaves names out of the medium's folder listings, as a medium whose
// look-ups find more than its listings show, and gives them in reverse
// order when asked; counts the look-ups of single files on the medium.
class MediumListingEnv : public platform::EnvWrapper {
 public:
  explicit MediumListingEnv(std::set<std::string> hidden, bool reversed = false)
      : EnvWrapper(platform::Env::Default()), hidden_(std::move(hidden)), reversed_(reversed) {}

  std::unique_ptr<platform::Listing> FindFirst(const std::string& pattern,
                                               std::int32_t mask) override {
    auto listing = EnvWrapper::FindFirst(pattern, mask);
    if (!OnMedium(pattern)) return listing;
    if (!IsFolderPattern(pattern)) {
      if (pattern.size() > 4 && pattern.compare(pattern.size() - 4, 4, ".txt") == 0)
        ++fileLookUps;
      return listing;
    }
    if (!listing) return listing;
    std::vector<platform::FindData> kept;
    platform::FindData entry;
    while (listing->Next(&entry)) {
      if (!hidden_.count(entry.Name)) kept.push_back(entry);
    }
    if (reversed_) std::reverse(kept.begin(), kept.end());
    return std::make_unique<platform::VectorListing>(std::move(kept));
  }

  int fileLookUps = 0;

 private:
  std::set<std::string> hidden_;
  bool reversed_;
  testing_support::ScopedEnv installed_{this};
};

class MediumCopiesTest : public RunFixture {};

TEST_F(MediumCopiesTest, ARunWithNothingChangedLooksUpNoCopyOnItsOwn) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo");
  Source("Data/Sub/c.txt", "charlie");
  // U+FF41 and U+FF22, and names whose folded forms are shorter than they
  // are (a final sigma, an escape, folds to a capital sigma of two bytes),
  // the medium's listings given in an order other than that of their
  // folded names.
  Source("Data/\xEF\xBD\x81.txt", "full-width a");
  Source("Data/\xEF\xBC\xA2.txt", "full-width B");
  Source("Data/\xCE\xBB\xCF\x82.txt", "lambda, final sigma");
  Source("Data/\xCF\x82\xCE\xBB.txt", "final sigma, lambda");
  Run();

  MediumListingEnv env({}, true);
  Run();
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   Sub << Dir >>"}));
  EXPECT_EQ(env.fileLookUps, 0);
}

TEST_F(MediumCopiesTest, ACopyTheListingLacksIsLookedUpOnItsOwn) {
  List({"DIR=C:\\Data"});
  Source("Data/a.txt", "alpha");
  Source("Data/b.txt", "bravo");
  Source("Data/c.txt", "charlie");
  Run();

  Source("Data/c.txt", "charlie, longer");
  MediumListingEnv env({"a.txt", "c.txt"});
  Run();
  // a.txt is found the same, c.txt found different: neither taken for missing.
  EXPECT_EQ(Body(), (Lines{"C:\\Data << Dir >>", "   c.txt ★2004-01-20 09:00:00"}));
  EXPECT_EQ(env.fileLookUps, 2);
  EXPECT_EQ(Medium("Data/c.txt"), "charlie, longer");
}

}  // namespace
}  // namespace engine_tests
