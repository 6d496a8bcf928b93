// One Env serves several threads at once, as a backup's copying workers and
// its walk use it: copies made side by side in one folder land whole under
// their names, and each thread reads its own last error.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "env_threads.h"
#include "platform/error_codes.h"
#include "temp_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::TempDrives;
using testing_support::WriteHostFile;

// A failing call of each kind and the code it leaves.
struct OwnFailure {
  const char* what;
  int code;
  bool (*fail)(Env*);
};
const OwnFailure kFailures[] = {
    {"a missing file", kErrFileNotFound,
     [](Env* env) { return env->FileOpen("E:\\Src\\missing.txt", Access::Read, Share::DenyWrite) < 0; }},
    {"a handle never given", kErrInvalidHandle,
     [](Env* env) { return env->FileRead(0x3fffffff, nullptr, 0) < 0; }},
    {"a missing folder", kErrPathNotFound,
     [](Env* env) { return env->FileCreate("E:\\Nowhere\\x.txt", Share::Exclusive) < 0; }},
    {"a folder in the way", kErrAccessDenied,
     [](Env* env) { return env->FileCreate("E:\\Src", Share::Exclusive) < 0; }},
};

TEST(EnvThreads, CopiesOfEightThreadsIntoOneFolderLandWholeEachWithItsOwnLastError) {
  TempDrives drives;
  const std::string e = drives.Map('e');
  constexpr int kFiles = 60;
  for (int t = 0; t < kThreads; ++t) {
    for (int f = 0; f < kFiles; ++f) {
      const std::string name = "f" + std::to_string(t) + "-" + std::to_string(f) + ".txt";
      WriteHostFile(e + "/Src/" + name, Content(t, f));
      // Every third destination is there already under another case: the
      // copy replaces it, as on Windows.
      if (f % 3 == 0) {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        WriteHostFile(e + "/Dst/" + upper, "old");
      }
    }
  }
  Env* env = drives.env();
  std::atomic<int> copying{kThreads};
  std::vector<std::string> faults(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const OwnFailure& own = kFailures[t % std::size(kFailures)];
      for (int f = 0; f < kFiles && faults[t].empty(); ++f) {
        const std::string name = "f" + std::to_string(t) + "-" + std::to_string(f) + ".txt";
        if (!own.fail(env)) faults[t] = std::string("no failure for ") + own.what;
        const std::string failed = CopyAsARunDoes(env, "E:\\Src\\" + name, "E:\\Dst\\",
                                                  TempName(t, f), name, TimeOf(t, f));
        if (!failed.empty()) faults[t] = failed + ": error " + std::to_string(env->LastError());
        else if (env->LastError() != own.code)
          faults[t] = std::string("after ") + own.what + " LastError() " +
                      std::to_string(env->LastError());
      }
      --copying;
    });
  }
  // The walk lists the folder meanwhile.
  threads.emplace_back([&] {
    while (copying > 0) {
      auto listing = env->FindFirst("E:\\Dst\\*.*", faAnyFile);
      FindData found;
      while (listing && listing->Next(&found)) {
      }
      if (!listing && env->LastError() != kErrFileNotFound) faults[kThreads] = "listing failed";
    }
  });
  for (std::thread& th : threads) th.join();
  for (int t = 0; t <= kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;

  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(e + "/Dst")) {
    ++entries;
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
  EXPECT_EQ(entries, std::size_t{kThreads} * kFiles);
  for (int t = 0; t < kThreads; ++t) {
    for (int f = 0; f < kFiles; ++f) {
      const std::string name = "f" + std::to_string(t) + "-" + std::to_string(f) + ".txt";
      SCOPED_TRACE(name);
      const auto listing = env->FindFirst("E:\\Dst\\" + name, faAnyFile);
      FindData found;
      ASSERT_TRUE(listing && listing->Next(&found));
      EXPECT_EQ(found.Time, TimeOf(t, f));
      EXPECT_EQ(found.Size, static_cast<std::int64_t>(Content(t, f).size()));
#ifndef _WIN32
      // Under the name that was there, whatever its case, as on Windows.
      EXPECT_EQ(found.Name == name, f % 3 != 0) << found.Name;
#endif
      EXPECT_EQ(ReadHostFile(e + "/Dst/" + found.Name), Content(t, f));
    }
  }
}


}  // namespace
}  // namespace platform
