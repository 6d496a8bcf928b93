// The drive table of the Linux Env: drives.conf, or detection from mounts
// (the rules are in src/platform/README.md).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/posix/error_state.h"
#include "platform/posix/posix_env.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseKind(std::string_view word, DriveKind* kind) {
  std::string w = cp932::AsciiLower(word);
  if (w == "fixed") *kind = DriveKind::Fixed;
  else if (w == "removable") *kind = DriveKind::Removable;
  else if (w == "cdrom") *kind = DriveKind::CdRom;
  else if (w == "ram") *kind = DriveKind::Ram;
  else if (w == "network") *kind = DriveKind::Network;
  else return false;
  return true;
}

// Drops trailing "/" except for "/" itself.
std::string CleanFolder(std::string_view folder) {
  std::string out(folder);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

[[noreturn]] void Malformed(const std::string& fileName, int lineNo, const char* reason) {
  throw PlatformError("ドライブ表 " + cp932::FromUtf8Lossy(fileName) + " の " +
                      std::to_string(lineNo) + " 行目が正しくありません (" + reason + ")");
}

// Decodes the octal escapes (\040 for a space, \011, \012, \134) of a field
// of /proc/self/mounts.
std::string DecodeMountField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      char a = field[i + 1], b = field[i + 2], c = field[i + 3];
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

bool UnderMountRoot(const std::string& mountPoint) {
  for (const char* root : {"/media/", "/run/media/", "/mnt/"}) {
    std::string_view r(root);
    if (mountPoint.size() > r.size() && mountPoint.compare(0, r.size(), r) == 0) return true;
  }
  return false;
}

bool ReadWholeFile(const std::string& path, std::string* out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out->clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    out->append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

[[noreturn]] void CannotRead(const std::string& table, int e) {
  throw PlatformError("ドライブ表 " + cp932::FromUtf8Lossy(table) + " を読めません (" +
                      SystemErrorText(posix::WindowsCodeOf(e)) + ")");
}

// /sys/block/<dev>/removable of the device, or of the disk that holds the
// partition.
bool SysfsRemovable(const std::string& device) {
  if (device.rfind("/dev/", 0) != 0) return false;
  char resolved[PATH_MAX];
  std::string dev = device;
  if (::realpath(device.c_str(), resolved) != nullptr) dev = resolved;
  std::string name = dev.substr(dev.rfind('/') + 1);
  if (name.empty()) return false;
  std::string sys = "/sys/class/block/" + name;
  if (::realpath(sys.c_str(), resolved) == nullptr) return false;
  std::string node = resolved;
  std::string value;
  if (!ReadWholeFile(node + "/removable", &value)) {
    // A partition: its disk is the parent folder.
    std::string parent = node.substr(0, node.rfind('/'));
    if (!ReadWholeFile(parent + "/removable", &value)) return false;
  }
  return !value.empty() && value[0] == '1';
}

}  // namespace

std::vector<DriveMapping> ParseDriveTable(const std::string& text,
                                          const std::string& fileName) {
  std::vector<DriveMapping> drives;
  std::size_t pos = 0;
  int lineNo = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    ++lineNo;
    pos = end + 1;
    // "#" at the start of a line or after a blank starts a comment.
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
        line = line.substr(0, i);
        break;
      }
    }
    line = Trim(line);
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // The letter with its colon.
    if (line.size() < 2 || line[1] != ':' ||
        !((line[0] >= 'a' && line[0] <= 'z') || (line[0] >= 'A' && line[0] <= 'Z')) ||
        (line.size() > 2 && !IsBlank(line[2]))) {
      Malformed(fileName, lineNo, "ドライブ名は a: から z: です");
    }
    char letter = static_cast<char>(line[0] | 0x20);
    line = Trim(line.substr(2));
    std::size_t kindEnd = 0;
    while (kindEnd < line.size() && !IsBlank(line[kindEnd])) ++kindEnd;
    if (kindEnd == 0) Malformed(fileName, lineNo, "種類がありません");
    DriveKind kind;
    if (!ParseKind(line.substr(0, kindEnd), &kind))
      Malformed(fileName, lineNo, "種類は fixed, removable, cdrom, ram, network のどれかです");
    std::string_view folder = Trim(line.substr(kindEnd));
    if (folder.empty()) Malformed(fileName, lineNo, "フォルダがありません");
    if (folder.front() != '/') Malformed(fileName, lineNo, "フォルダは / で始まる絶対パスです");
    for (const auto& d : drives) {
      if (d.letter == letter) Malformed(fileName, lineNo, "同じドライブが二度あります");
    }
    drives.push_back({letter, kind, CleanFolder(folder)});
    if (end == text.size()) break;
  }
  std::sort(drives.begin(), drives.end(),
            [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
  return drives;
}

std::vector<DriveMapping> DetectDriveTable(
    const std::string& mountsText,
    const std::function<bool(const std::string& device)>& isRemovable) {
  struct Mount {
    std::string device, point, type;
  };
  std::vector<Mount> mounts;
  std::size_t pos = 0;
  while (pos < mountsText.size()) {
    std::size_t end = mountsText.find('\n', pos);
    if (end == std::string::npos) end = mountsText.size();
    std::string_view line(mountsText.data() + pos, end - pos);
    pos = end + 1;
    std::string_view fields[3];
    int n = 0;
    std::size_t i = 0;
    while (n < 3 && i < line.size()) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      std::size_t s = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      if (i > s) fields[n++] = line.substr(s, i - s);
    }
    if (n < 3) continue;
    Mount m{DecodeMountField(fields[0]), CleanFolder(DecodeMountField(fields[1])),
            std::string(fields[2])};
    if (!UnderMountRoot(m.point)) continue;
    // A later mount on the same point hides the earlier one.
    std::erase_if(mounts, [&](const Mount& o) { return o.point == m.point; });
    mounts.push_back(std::move(m));
  }
  std::stable_sort(mounts.begin(), mounts.end(),
                   [](const Mount& a, const Mount& b) { return a.point < b.point; });

  std::vector<DriveMapping> drives;
  drives.push_back({'c', DriveKind::Fixed, "/"});
  char letter = 'd';
  for (const auto& m : mounts) {
    if (letter > 'z') break;
    DriveKind kind = DriveKind::Fixed;
    const std::string& t = m.type;
    if (t == "iso9660" || t == "udf") kind = DriveKind::CdRom;
    else if (t == "tmpfs" || t == "ramfs") kind = DriveKind::Ram;
    else if (t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs")
      kind = DriveKind::Network;
    else if (m.device.rfind("/dev/", 0) == 0 && isRemovable && isRemovable(m.device))
      kind = DriveKind::Removable;
    drives.push_back({letter, kind, m.point});
    ++letter;
  }
  return drives;
}

std::vector<DriveMapping> LoadDriveTable(const std::vector<std::string>& tableFiles) {
  std::string text;
  struct stat st;
  for (const std::string& conf : tableFiles) {
    // Only a table that is not there sends the look on: one that cannot be
    // looked at is no reason to take another, nor the detected drives.
    if (::stat(conf.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      CannotRead(conf, errno);
    }
    if (!S_ISREG(st.st_mode)) continue;
    if (!ReadWholeFile(conf, &text)) CannotRead(conf, errno);
    return ParseDriveTable(text, conf);
  }
  if (!ReadWholeFile("/proc/self/mounts", &text)) text.clear();
  return DetectDriveTable(text, SysfsRemovable);
}

}  // namespace platform
