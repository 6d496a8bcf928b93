/*
 * Hands out small numbers for open Win32 handles from one process-wide table guarded by a mutex.
 * AddHandle reuses the lowest empty slot or appends, FindHandle returns a copy of a slot, and
 * RemoveHandle empties a slot so that its number can be given out again.
 */
#include "platform/win32/handles.h"

#include <mutex>
#include <vector>

namespace platform::win32 {

namespace {

// Slot i holds handle i + 1; never freed, so that it outlives static
// objects that close files at process end.
struct Table {
  std::mutex mutex;
  std::vector<HeldFile> slots;
};

Table& TheTable() {
  static auto* table = new Table();
  return *table;
}

}  // namespace

std::int32_t AddHandle(const HeldFile& file) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (std::size_t i = 0; i < t.slots.size(); ++i) {
    // An empty slot is one whose handle is null, as RemoveHandle leaves it; e.g. with 1..3 held
    // and 2 closed, the next AddHandle returns 2 again.
    if (t.slots[i].handle == nullptr) {
      t.slots[i] = file;
      return static_cast<std::int32_t>(i + 1);
    }
  }
  t.slots.push_back(file);
  return static_cast<std::int32_t>(t.slots.size());
}

std::optional<HeldFile> FindHandle(std::int32_t handle) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Zero, negative numbers and numbers past the table's end give none rather than indexing out of
  // range.
  if (handle <= 0 || static_cast<std::size_t>(handle) > t.slots.size()) return std::nullopt;
  const HeldFile& f = t.slots[static_cast<std::size_t>(handle) - 1];
  if (f.handle == nullptr) return std::nullopt;
  return f;
}

void RemoveHandle(std::int32_t handle) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (handle > 0 && static_cast<std::size_t>(handle) <= t.slots.size())
    t.slots[static_cast<std::size_t>(handle) - 1] = HeldFile{};
}

}  // namespace platform::win32
