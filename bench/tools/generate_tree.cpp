// Writes one of the benchmark's source trees, the same for the same seed:
//   mixed: 10,000 files of mixed sizes, four of them 64 MiB, in 200 folders
//   small: 100,000 files of up to 4 KiB in 2,000 folders
//   folder: 200,000 files of up to 4 KiB in one folder
// Usage: muravelt_bench_tree mixed|small|folder FOLDER [SEED [DIVISOR]]
// DIVISOR (default 1) divides the counts of files and of subfolders, for
// the benchmark's quick run; one 64 MiB file is kept in the mixed tree.
//
// Names are ASCII or Japanese that Shift-JIS can hold, so that every tool
// under test copies the same files; times are whole seconds in 2005..2020.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TreeShape {
  int topFolders;
  int subFoldersEach;  // the folders hold the files evenly
  int files;
  int hugeFiles;       // of kHugeSize, the first files written
};

constexpr std::uint64_t kHugeSize = 64ull << 20;
constexpr std::size_t kPatternSize = 1 << 20;

class TreeWriter {
 public:
  TreeWriter(const fs::path& root, std::uint64_t seed)
      : root_(root), random_(seed), pattern_(kPatternSize) {
    for (auto& byte : pattern_) byte = static_cast<char>(random_());
  }

  void Write(const TreeShape& shape, bool small) {
    const std::vector<fs::path> folders = MakeFolders(shape);
    for (int i = 0; i < shape.files; ++i) {
      const fs::path& folder = folders[static_cast<std::size_t>(i) % folders.size()];
      const std::uint64_t size = i < shape.hugeFiles ? kHugeSize
                                 : small             ? Uniform(0, 4096)
                                                     : MixedSize();
      WriteFile(folder / FileName(i, shape.files), size);
    }
  }

 private:
  std::vector<fs::path> MakeFolders(const TreeShape& shape) {
    std::vector<fs::path> folders;
    for (int t = 0; t < shape.topFolders; ++t) {
      const fs::path top = root_ / (t % 5 == 0 ? "資料 " + std::to_string(t)
                                               : "Folder" + std::to_string(t));
      folders.push_back(top);
      for (int s = 0; s < shape.subFoldersEach; ++s)
        folders.push_back(top / ("sub" + std::to_string(s)));
    }
    for (const fs::path& folder : folders) fs::create_directories(folder);
    return folders;
  }

  // Mostly small documents, some larger ones, a few of up to 1 MiB.
  std::uint64_t MixedSize() {
    const std::uint64_t band = Uniform(0, 99);
    if (band < 70) return Uniform(0, 16 << 10);
    if (band < 95) return Uniform(16 << 10, 256 << 10);
    return Uniform(256 << 10, 1 << 20);
  }

  // Numbered with five digits, or as many as the count needs.
  static std::string FileName(int i, int count) {
    int width = 5;
    for (int c = count - 1; c >= 100000; c /= 10) ++width;
    std::string number = std::to_string(i);
    number.insert(0, static_cast<std::size_t>(std::max(0, width - static_cast<int>(number.size()))), '0');
    switch (i % 10) {
      case 0: return "写真" + number + ".jpg";
      case 1: return "Report " + number + ".DOC";
      default: return "file" + number + ".dat";
    }
  }

  void WriteFile(const fs::path& path, std::uint64_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) Fail(path);
    std::uint64_t left = size;
    while (left > 0) {
      const std::size_t offset = static_cast<std::size_t>(Uniform(0, kPatternSize - 1));
      const std::size_t chunk = static_cast<std::size_t>(
          std::min<std::uint64_t>(left, kPatternSize - offset));
      if (std::fwrite(pattern_.data() + offset, 1, chunk, file) != chunk) Fail(path);
      left -= chunk;
    }
    if (std::fclose(file) != 0) Fail(path);
    SetTime(path);
  }

  void SetTime(const fs::path& path) {
    constexpr std::time_t k2005 = 1104537600;  // 2005-01-01 UTC
    constexpr std::time_t k2020 = 1577836800;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<std::time_t>(Uniform(k2005, k2020));
    times[0].tv_nsec = times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) Fail(path);
  }

  std::uint64_t Uniform(std::uint64_t low, std::uint64_t high) {
    return std::uniform_int_distribution<std::uint64_t>(low, high)(random_);
  }

  [[noreturn]] static void Fail(const fs::path& path) {
    std::fprintf(stderr, "muravelt_bench_tree: %s: %s\n", path.c_str(), std::strerror(errno));
    std::exit(1);
  }

  fs::path root_;
  std::mt19937_64 random_;
  std::vector<char> pattern_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: muravelt_bench_tree mixed|small|folder FOLDER [SEED [DIVISOR]]\n");
    return 2;
  }
  const std::string kind = argv[1];
  if (kind != "mixed" && kind != "small" && kind != "folder") {
    std::fprintf(stderr, "muravelt_bench_tree: unknown tree '%s'\n", argv[1]);
    return 2;
  }
  const fs::path root = argv[2];
  if (fs::exists(root) && !fs::is_empty(root)) {
    std::fprintf(stderr, "muravelt_bench_tree: %s is not empty\n", argv[2]);
    return 2;
  }
  const std::uint64_t seed = argc >= 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const int divisor = argc == 5 ? std::atoi(argv[4]) : 1;
  if (divisor < 1) {
    std::fprintf(stderr, "muravelt_bench_tree: the divisor must be 1 or more\n");
    return 2;
  }
  const bool small = kind != "mixed";
  TreeShape shape = kind == "small"    ? TreeShape{40, 49, 100000, 0}
                    : kind == "folder" ? TreeShape{1, 0, 200000, 0}
                                       : TreeShape{10, 19, 10000, 4};
  shape.subFoldersEach /= divisor;
  shape.files /= divisor;
  if (shape.hugeFiles > 0) shape.hugeFiles = std::max(1, shape.hugeFiles / divisor);
  TreeWriter(root, seed).Write(shape, small);
  return 0;
}
