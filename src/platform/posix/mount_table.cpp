/*
 * Parses /proc/self/mountinfo text into MountEntry records and keeps a watched copy. MountWatch
 * opens and reads the table at its first Look; later Looks poll the open descriptor without
 * waiting and reread from the start only when the kernel flags a change. Each line is split on
 * spaces, giving the device, mount point, and the type, source and options after the "-"
 * separator, with the kernel's octal escapes decoded.
 */
#include "platform/posix/mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace platform::posix {

namespace {

// The octal escapes (\040 for a space, \011, \012, \134) of a field.
std::string Decoded(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three characters must follow the backslash; a first digit of 0 to 3 keeps the value within a
    // byte. Example: \040 gives (0<<6)|(4<<3)|0 = 32, a space. Anything else is copied as it is.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        out.push_back(static_cast<char>(((a - '0') << 6) | ((b - '0') << 3) | (c - '0')));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    // A run of spaces gives no empty field.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

bool ParseDevice(std::string_view field, dev_t* device) {
  const std::size_t colon = field.find(':');
  if (colon == std::string_view::npos) return false;
  unsigned major = 0, minor = 0;
  const char* end = field.data() + field.size();
  auto a = std::from_chars(field.data(), field.data() + colon, major);
  auto b = std::from_chars(field.data() + colon + 1, end, minor);
  // Both numbers must fill their halves exactly, so "8:1x" or ":1" fail.
  if (a.ec != std::errc() || a.ptr != field.data() + colon || b.ec != std::errc() || b.ptr != end)
    return false;
  *device = makedev(major, minor);
  return true;
}

// "36 35 98:0 /root /mnt/point rw,noatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro"
bool ParseLine(std::string_view line, MountEntry* entry) {
  const std::vector<std::string_view> f = Fields(line);
  if (f.size() < 7 || !ParseDevice(f[2], &entry->device)) return false;
  // Optional fields such as shared:1 lie between field 6 and the "-", so the search starts there.
  std::size_t dash = 6;
  while (dash < f.size() && f[dash] != "-") ++dash;
  // Type and source must follow the "-"; the options may be missing.
  if (dash + 2 >= f.size()) return false;
  entry->point = Decoded(f[4]);
  while (entry->point.size() > 1 && entry->point.back() == '/') entry->point.pop_back();
  entry->type.assign(f[dash + 1]);
  entry->source = Decoded(f[dash + 2]);
  entry->options = dash + 3 < f.size() ? std::string(f[dash + 3]) : std::string();
  return true;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline is still read; an empty line fails ParseLine and is skipped.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    MountEntry entry;
    if (ParseLine(line, &entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

bool HasMountOption(std::string_view options, std::string_view name, std::string* value) {
  while (!options.empty()) {
    const std::size_t comma = options.find(',');
    const std::string_view option = options.substr(0, comma);
    options = comma == std::string_view::npos ? std::string_view() : options.substr(comma + 1);
    // A prefix match must end the option or be followed by "=": with name "tz", "tz=UTC" gives
    // "UTC", while "tzx" is passed over.
    if (option.substr(0, name.size()) != name) continue;
    if (option.size() == name.size()) {
      if (value) value->clear();
      return true;
    }
    if (option[name.size()] == '=') {
      if (value) value->assign(option.substr(name.size() + 1));
      return true;
    }
  }
  return false;
}

MountWatch::MountWatch(std::string path) : path_(std::move(path)) {}

MountWatch::~MountWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool MountWatch::Look() {
  if (!looked_) {
    looked_ = true;
    // A failed open leaves fd_ at -1: Read then empties the entries and every later Look returns
    // false.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    Read();
    return true;
  }
  if (fd_ < 0) return false;
  struct pollfd p = {fd_, POLLPRI, 0};
  int n;
  do {
    // A timeout of 0 never blocks; an interrupted poll is tried again.
    n = ::poll(&p, 1, 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0 || (p.revents & (POLLPRI | POLLERR)) == 0) return false;
  Read();
  return true;
}

const MountEntry* MountWatch::OfDevice(dev_t device) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->device == device) return &*it;
  }
  return nullptr;
}

void MountWatch::Read() {
  entries_.clear();
  // The table is read from the start each time; a failed rewind leaves it empty.
  if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return;
  std::string text;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  entries_ = ParseMountInfo(text);
}

}  // namespace platform::posix
