#include "platform/win32/handles.h"

#include <vector>

namespace platform::win32 {

namespace {

// Slot i holds handle i + 1; never freed, so that it outlives static
// objects that close files at process end.
std::vector<HeldFile>& Table() {
  static auto* table = new std::vector<HeldFile>();
  return *table;
}

}  // namespace

std::int32_t AddHandle(const HeldFile& file) {
  auto& t = Table();
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].handle == nullptr) {
      t[i] = file;
      return static_cast<std::int32_t>(i + 1);
    }
  }
  t.push_back(file);
  return static_cast<std::int32_t>(t.size());
}

const HeldFile* FindHandle(std::int32_t handle) {
  auto& t = Table();
  if (handle <= 0 || static_cast<std::size_t>(handle) > t.size()) return nullptr;
  const HeldFile& f = t[static_cast<std::size_t>(handle) - 1];
  return f.handle != nullptr ? &f : nullptr;
}

void RemoveHandle(std::int32_t handle) {
  if (FindHandle(handle) != nullptr) Table()[static_cast<std::size_t>(handle) - 1] = HeldFile{};
}

}  // namespace platform::win32
