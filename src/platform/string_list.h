// An ordered list of CP932 lines that loads from and saves to files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class StringList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  // Throws EListError for an index outside 0..Count()-1.
  const std::string& Get(int index) const;
  void Put(int index, const std::string& line);
  void Add(const std::string& line) { lines_.push_back(line); }
  void Insert(int index, const std::string& line);  // 0..Count()
  void Delete(int index);
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Replaces the lines with the file's: a line ends at CR LF, LF or CR, a
  // last line without a line end is kept, and every other byte, a NUL too,
  // is part of a line. Throws EFOpenError when the file cannot be opened or read,
  // EFileTooLarge for a file past kMaxFileSize: no list of the program
  // comes near it, and a damaged one would take all the memory.
  void LoadFromFile(const std::string& name);
  static constexpr std::int64_t kMaxFileSize = 1 << 20;
  // Writes every line followed by CR LF into a new file beside it, name +
  // ".new", puts that on the medium and then in the file's place in one
  // step: a failure, a kill or a medium pulled half-way leaves the file as
  // it was or as saved, never part of it. Refused, as creating the file
  // anew would be, when it is read-only, hidden or system. Throws
  // EFCreateError naming the file when the save fails; the file is then
  // as it was. Two saves of one file at once: see EditLock.
  void SaveToFile(const std::string& name) const;
  // Deletes what a save of name that a kill cut off left beside it (name +
  // ".new", which the next save would replace), under name's EditLock so
  // that a save under way is not disturbed: for files whose saves take
  // that lock. Quietly does nothing when it cannot.
  static void RemoveUnfinishedSave(const std::string& name);

  // The same rules on text in memory.
  void SetText(const std::string& text);
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace platform
