/*
 * Turns drive-letter paths into host paths and back through a DriveTable. Its constructor
 * lower-cases letters, trims the folders and fills the per-letter index that DriveOf, Drives and
 * Resolve read. Resolve converts each component from CP932 to a host name and keeps ".." below the
 * drive's folder. ToDrivePath picks the drive whose folder most deeply holds a cleaned host path,
 * then converts each remaining name back to CP932.
 */
#include "platform/posix/drive_paths.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/error_codes.h"
#include "platform/posix/host_names.h"

namespace platform::posix {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "", "." dropped, ".." up: the host path without detours.
std::string CleanHostPath(std::string_view hostPath) {
  std::vector<std::string_view> parts;
  while (!hostPath.empty()) {
    std::size_t slash = hostPath.find('/');
    std::string_view part = hostPath.substr(0, slash);
    hostPath = slash == std::string_view::npos ? std::string_view() : hostPath.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." at the top is dropped: "/a/./b/../c" gives "/a/c", and "/../a" gives "/a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  if (parts.empty()) return "/";
  std::string clean;
  for (auto p : parts) {
    clean += '/';
    clean += p;
  }
  return clean;
}

bool Holds(const std::string& folder, const std::string& path) {
  // The '/' test keeps "/mnt/x" from holding "/mnt/xy", and "/" holds every path.
  return folder == "/" || path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == '/');
}

// The end of the component of path that starts at i: the next separator
// that is not a second byte, or the end. False for a NUL byte.
bool ComponentEnd(std::string_view path, std::size_t i, std::size_t* end, bool* ascii) {
  *ascii = true;
  while (i < path.size() && !IsSeparator(path[i])) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (c == 0) return false;
    if (c >= 0x80) {
      *ascii = false;
      // A lead byte takes its trail byte along, so a trail byte of 0x5C is not read as '\\'; a
      // lead byte at the very end stands alone.
      if (cp932::IsLeadByte(c) && i + 1 < path.size()) ++i;
    }
    ++i;
  }
  *end = i;
  return true;
}

}  // namespace

DriveTable::DriveTable(std::vector<DriveMapping> drives) : drives_(std::move(drives)) {
  index_.fill(-1);
  std::sort(drives_.begin(), drives_.end(),
            [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    auto& d = drives_[i];
    char l = static_cast<char>(d.letter | 0x20);
    d.letter = l;
    while (d.hostFolder.size() > 1 && d.hostFolder.back() == '/') d.hostFolder.pop_back();
    if (l >= 'a' && l <= 'z') index_[static_cast<std::size_t>(l - 'a')] = static_cast<int>(i);
  }
}

const DriveMapping* DriveTable::DriveOf(char letter) const {
  // Folding with 0x20 lets 'C' and 'c' find the same drive; anything outside a to z after folding
  // has no drive.
  char l = static_cast<char>(letter | 0x20);
  if (l < 'a' || l > 'z') return nullptr;
  int i = index_[static_cast<std::size_t>(l - 'a')];
  return i < 0 ? nullptr : &drives_[static_cast<std::size_t>(i)];
}

std::vector<DriveInfo> DriveTable::Drives() const {
  std::vector<DriveInfo> out;
  for (int i : index_) {
    if (i < 0) continue;
    const auto& d = drives_[static_cast<std::size_t>(i)];
    DriveInfo info;
    info.letter = d.letter;
    info.kind = d.kind;
    // Shown as the names in it are: "/" is no character a form escapes.
    if (d.hostFolder != "/")
      HostNameToCp932(d.hostFolder.substr(d.hostFolder.rfind('/') + 1), &info.label);
    // For "/srv/data" the label is "data" and the mount point is the whole folder; the root drive
    // gets no label.
    HostNameToCp932(d.hostFolder, &info.mountPoint);
    if (d.kind == DriveKind::Network) info.networkName = info.mountPoint;
    out.push_back(std::move(info));
  }
  return out;
}

bool DriveTable::Resolve(std::string_view path, HostPath* out, int* error) const {
  if (path.size() < 2 || path[1] != ':' || !IsAsciiLetter(path[0])) {
    *error = kErrPathNotFound;
    return false;
  }
  const DriveMapping* d = DriveOf(path[0]);
  if (d == nullptr) {
    *error = kErrNotReady;
    return false;
  }
  out->drive = d;
  std::string& host = out->host;
  host.assign(d->hostFolder);
  // Where each component starts in host, and whether it is a Windows name.
  std::vector<std::pair<std::size_t, bool>> starts;
  std::string name;
  // i runs to path.size() inclusive and each pass skips one separator, so "C:" resolves to the
  // drive's folder and "C:foo" is taken as "C:\foo".
  for (std::size_t i = 2; i <= path.size();) {
    std::size_t end;
    bool ascii;
    if (!ComponentEnd(path, i, &end, &ascii)) {
      *error = kErrInvalidName;
      return false;
    }
    std::string_view comp = path.substr(i, end - i);
    i = end + 1;  // past the separator (or the end)
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      if (!starts.empty()) {
        // Cutting host back to where the last component began drops that component and its '/', so
        // ".." never climbs above the drive's folder. With c at "/home/u", "C:\docs\..\..\a.txt"
        // gives "/home/u/a.txt" at depth 1.
        host.resize(starts.back().first);
        starts.pop_back();
      }
      continue;
    }
    if (!Cp932ToHostName(comp, &name)) {
      *error = kErrInvalidName;
      return false;
    }
    // An ASCII component holds no escape, so nothing a Windows name cannot.
    starts.emplace_back(host.size(), ascii || IsWindowsName(name));
    if (host.back() != '/') host += '/';
    host.append(name);
  }
  out->windowsNames = std::all_of(starts.begin(), starts.end(),
                                  [](const auto& start) { return start.second; });
  out->depth = static_cast<int>(starts.size());
  return true;
}

std::optional<std::string> DriveTable::ToDrivePath(const std::string& hostPath) const {
  if (hostPath.empty() || hostPath[0] != '/') return std::nullopt;
  const std::string clean = CleanHostPath(hostPath);
  const DriveMapping* best = nullptr;
  // The longest holding folder wins, so a drive nested in another's folder claims its own paths;
  // only a strictly longer folder replaces best, so on a tie the drive earlier in drives_ stays.
  for (const auto& d : drives_) {
    if (Holds(d.hostFolder, clean) &&
        (best == nullptr || d.hostFolder.size() > best->hostFolder.size()))
      best = &d;
  }
  if (best == nullptr) return std::nullopt;
  std::string out{cp932::AsciiUpper(best->letter), ':', '\\'};
  std::string_view tail(clean);
  tail.remove_prefix(best->hostFolder == "/" ? 0 : best->hostFolder.size());
  std::string cp;
  bool first = true;
  while (!tail.empty()) {
    if (tail[0] == '/') tail.remove_prefix(1);
    std::size_t slash = tail.find('/');
    std::string_view part = tail.substr(0, slash);
    // The rest keeps its '/' for the next pass to drop: drive d at "/mnt/d" turns "/mnt/d/x/y"
    // into "D:\x\y", and "/mnt/d" itself into "D:\".
    tail = slash == std::string_view::npos ? std::string_view() : tail.substr(slash);
    if (part.empty()) continue;
    HostNameToCp932(part, &cp);
    if (!first) out += '\\';
    out += cp;
    first = false;
  }
  return out;
}

// "/a/b" gives "/a", while "/a", "/" and a path with no '/' give "/".
std::string HostParentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace platform::posix
