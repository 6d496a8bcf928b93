#include "platform/posix/handle_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace platform::posix {

namespace {

// Slots in chunks that never move and are never freed, so that a lookup
// needs no lock while another thread adds a handle, and handles may still
// be closed while statics are destroyed. Bit 0: ours; the bits above: the
// tag.
constexpr std::size_t kChunkSize = 4096;
constexpr std::size_t kChunks = 1024;  // 4M descriptors, above any RLIMIT_NOFILE
using Slot = std::atomic<unsigned char>;

std::atomic<Slot*> chunks[kChunks];
std::mutex growing;

Slot* SlotOf(std::int32_t h) {
  if (h <= 0) return nullptr;
  const auto i = static_cast<std::size_t>(h);
  if (i / kChunkSize >= kChunks) return nullptr;
  Slot* chunk = chunks[i / kChunkSize].load(std::memory_order_acquire);
  return chunk ? &chunk[i % kChunkSize] : nullptr;
}

Slot* MadeSlotOf(int fd) {
  if (Slot* s = SlotOf(fd)) return s;
  const auto i = static_cast<std::size_t>(fd);
  if (fd <= 0 || i / kChunkSize >= kChunks) return nullptr;
  std::lock_guard<std::mutex> lock(growing);
  std::atomic<Slot*>& chunk = chunks[i / kChunkSize];
  if (chunk.load(std::memory_order_relaxed) == nullptr)
    chunk.store(new Slot[kChunkSize](), std::memory_order_release);
  return &chunk.load(std::memory_order_relaxed)[i % kChunkSize];
}

}  // namespace

bool IsOurHandle(std::int32_t h) {
  const Slot* s = SlotOf(h);
  return s != nullptr && (s->load(std::memory_order_relaxed) & 1) != 0;
}

void AddHandle(int fd) {
  if (Slot* s = MadeSlotOf(fd)) s->store(1, std::memory_order_relaxed);
}

void RemoveHandle(int fd) {
  if (Slot* s = SlotOf(fd)) s->store(0, std::memory_order_relaxed);
}

void SetHandleTag(int fd, unsigned char tag) {
  if (Slot* s = SlotOf(fd)) s->store(static_cast<unsigned char>(1 | tag << 1), std::memory_order_relaxed);
}

unsigned char HandleTag(std::int32_t h) {
  const Slot* s = SlotOf(h);
  return s ? static_cast<unsigned char>(s->load(std::memory_order_relaxed) >> 1) : 0;
}

int AboveZero(int fd) {
  if (fd != 0) return fd;
  int moved = ::fcntl(0, F_DUPFD_CLOEXEC, 1);
  ::close(0);
  int null = ::open("/dev/null", O_RDWR);
  if (null > 0) ::close(null);  // did not land at 0: nothing to keep
  return moved;
}

}  // namespace platform::posix
