#include "FileSub/FileSub.h"

#include <algorithm>
#include <iterator>

#include "platform/env.h"
#include "platform/errors.h"
#include "platform/text_file.h"

namespace filesub {

using platform::Env;

namespace {

struct TextSlot {
  platform::TextFile file;
  std::uint8_t inUse = 0;
};

constexpr int kSlotCount = 16;
TextSlot slots[kSlotCount];

// The slot of id, or nullptr when it is free; an id outside 1..16 is fatal.
platform::TextFile* SlotFile(int id, const char* outOfRangeMessage) {
  if (id < 1 || id > kSlotCount) FatalError(outOfRangeMessage);
  TextSlot& slot = slots[id - 1];
  return slot.inUse ? &slot.file : nullptr;
}

}  // namespace

int _fopen(const std::string& name, const std::string& mode) {
  CheckFileName("_fopen", name);
  if (mode != "r" && mode != "w" && mode != "a")
    FatalError("_fopen / mode [" + mode + "] 異常");

  const auto free = std::find_if(std::begin(slots), std::end(slots),
                                 [](const TextSlot& s) { return !s.inUse; });
  if (free == std::end(slots)) return 0;
  free->inUse = 1;

  platform::TextFile& file = free->file;
  if (mode == "r" && !Env::Default()->FileExists(name))
    FatalError("_fopen / [" + name + "] ファイルが無い");
  file.Assign(name);
  // "a" never asks whether the file exists: a look that fails must not
  // make a log be created anew.
  const int result = mode == "r" ? file.Reset() : mode == "a" ? file.Append() : file.Rewrite();
  // A slot whose file did not open holds nothing: freeing it keeps repeated
  // failures from using up the table.
  if (result != 0) free->inUse = 0;
  platform::CheckInOutResult(result);
  return static_cast<int>(free - std::begin(slots)) + 1;
}

void _fgets(int id, std::string& line) {
  if (platform::TextFile* file = SlotFile(id, "_fgets / fid 範囲外"))
    platform::CheckInOutResult(file->ReadLn(&line));
}

void _fputs(int id, const std::string& line) {
  if (platform::TextFile* file = SlotFile(id, "_fputs / fid 範囲外"))
    platform::CheckInOutResult(file->WriteLn(line));
}

bool _feof(int id) {
  platform::TextFile* file = SlotFile(id, "_feof / fid 範囲外");
  if (file == nullptr) return false;
  bool atEnd = false;
  platform::CheckInOutResult(file->Eof(&atEnd));
  return atEnd;
}

void _fclose(int id) {
  platform::TextFile* file = SlotFile(id, "_fclose fid 範囲外");
  if (file == nullptr) return;
  const int result = file->Close();
  // A close that failed while flushing has still let go of the file.
  if (!file->IsOpen()) slots[id - 1].inUse = 0;
  platform::CheckInOutResult(result);
}

}  // namespace filesub
