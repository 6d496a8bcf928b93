#include "temp_drives.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_env.h"
#include "wide_utf8.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const std::string& utf8) {
  // The bytes are taken as UTF-8 through char8_t, so the path does not pass through the narrow
  // code page.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& p) {
  // The generic form uses '/' separators, like the host paths elsewhere.
  const std::u8string s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

std::string Environment(const wchar_t* name) {
  wchar_t value[4096];
  const DWORD n = GetEnvironmentVariableW(name, value, 4096);
  // 0 means unset or empty, and n >= 4096 means the value did not fit and n is the size needed, so
  // both cases give an empty string.
  if (n == 0 || n >= 4096) return std::string();
  return platform::win32::WideToUtf8(std::wstring_view(value, n));
}

std::string DosDevice(char letter) {
  const std::string prefix = Environment(L"WINEPREFIX");
  if (prefix.empty()) throw std::runtime_error("WINEPREFIX is not set");
  // With WINEPREFIX /p and letter 'e', this gives /p/dosdevices/e:, a Linux path for ln and rm.
  return prefix + "/dosdevices/" + letter + ":";
}

// The kind scripts/test-windows.sh gave a letter before the Wine server
// started, from the value "x:" under HKLM\Software\Wine\Drives.
std::optional<platform::DriveKind> PresetKind(char letter) {
  const wchar_t name[] = {static_cast<wchar_t>(letter), L':', 0};
  wchar_t type[32] = {};
  // size is in bytes, one wide character short of the buffer, so the zero-filled last slot stays a
  // terminator.
  DWORD size = sizeof type - sizeof(wchar_t);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Wine\\Drives", name, RRF_RT_REG_SZ, nullptr,
                   type, &size) != ERROR_SUCCESS)
    return std::nullopt;
  const std::wstring_view t(type);
  if (t == L"floppy") return platform::DriveKind::Removable;
  if (t == L"cdrom") return platform::DriveKind::CdRom;
  if (t == L"network") return platform::DriveKind::Network;
  if (t == L"ramdisk") return platform::DriveKind::Ram;
  // Any value not listed above counts as a fixed drive.
  return platform::DriveKind::Fixed;
}

std::string PresetFolder(char letter) {
  const std::string drives = Environment(L"MURAVELT_WINE_DRIVES");
  if (drives.empty()) throw std::runtime_error("MURAVELT_WINE_DRIVES is not set");
  // The variable holds a Linux folder reached through Z:; /d gives Z:/d/e for 'e'.
  return "Z:" + drives + "/" + letter;
}

// Clears read-only bits below path, so that the tree can go.
void RemoveTree(const fs::path& path) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Each entry's attributes are reset so that read-only ones do not stop remove_all; errors are
    // ignored.
    SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(path, ec);
}

// Empties a preset drive's folder; its label stays.
void EmptyPresetFolder(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(PathOf(folder), ec))
    if (e.path().filename() != ".windows-label") RemoveTree(e.path());
}

std::vector<std::string> EntriesOfC() {
  std::vector<std::string> names;
  std::error_code ec;
  // Full paths such as C:/x, compared between construction and destruction.
  for (const auto& e : fs::directory_iterator("C:/", ec)) names.push_back(Utf8Of(e.path()));
  return names;
}

std::string DrivePathCp932(const std::string& hostUtf8) {
  std::string p = hostUtf8;
  // Backslashes first, then the drive letter in upper case, so c:/prog/m becomes C:\prog\m; a name
  // with no CP932 form throws.
  std::replace(p.begin(), p.end(), '/', '\\');
  std::wstring w = WideOf(p);
  std::string cp932;
  if (!platform::win32::WideToCp932(w, &cp932)) throw std::runtime_error("no CP932 form: " + p);
  if (!cp932.empty()) cp932[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cp932[0])));
  return cp932;
}

}  // namespace

struct TempDrives::State {
  void Install() {
    auto fresh = platform::NewWin32Env(options);
    // The new Env is made the default before the old one is freed; the Env before the fixture is
    // kept in State and restored by the destructor.
    platform::Env::SetDefault(fresh.get());
    env = std::move(fresh);
  }

  std::string root;
  std::vector<char> linked;
  std::vector<char> presets;
  std::vector<std::string> cRootBefore;
  platform::Win32EnvOptions options;
  std::unique_ptr<platform::Env> env;
  platform::Env* previous = nullptr;
};

TempDrives::TempDrives() : state_(std::make_unique<State>()) {
  // The counter keeps the roots of fixtures in one process apart, and any earlier tree at that
  // root is removed before use.
  static int counter = 0;
  state_->root = "Z:/tmp/muravelt-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(++counter);
  RemoveTree(PathOf(state_->root));
  MakeHostDirs(state_->root);
  // C:/prog is cleared before the snapshot of C:\, so it is not among the entries kept; the
  // destructor removes it again.
  RemoveTree("C:/prog");
  state_->cRootBefore = EntriesOfC();
  MakeHostDirs(ExeHostFolder());
  state_->options.exePath = "C:\\prog\\muravelt";
  state_->previous = platform::Env::Default();
  state_->Install();
}

TempDrives::~TempDrives() {
  // The earlier Env is back before this one is destroyed.
  platform::Env::SetDefault(state_->previous);
  state_->env.reset();
  for (char letter : state_->presets) EmptyPresetFolder(PresetFolder(letter));
  for (char letter : state_->linked) {
    // The letter may still resolve after rm, so the root is polled up to 500 times, 10 ms apart
    // (about 5 s), and cleanup goes on either way.
    StartLinuxProgram("/bin/rm", {"-f", DosDevice(letter)});
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    for (int i = 0; i < 500 && GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR; ++i) Sleep(10);
  }
  for (const std::string& entry : EntriesOfC()) {
    if (std::find(state_->cRootBefore.begin(), state_->cRootBefore.end(), entry) ==
        state_->cRootBefore.end())
      RemoveTree(PathOf(entry));
  }
  RemoveTree("C:/prog");
  RemoveTree(PathOf(state_->root));
}

std::string TempDrives::Map(char letter, platform::DriveKind kind) {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  // c: is never remapped; its folder is C:.
  if (letter == 'c') return Host('c');  // Wine's own drive
  if (const auto preset = PresetKind(letter)) {
    // A preset letter must be asked for with its preset kind; a floppy letter, for example, only
    // as Removable.
    if (*preset != kind)
      throw std::logic_error(std::string{letter, ':'} +
                             " has another kind in scripts/test-windows.sh");
    const std::string folder = PresetFolder(letter);
    EmptyPresetFolder(folder);
    if (std::find(state_->presets.begin(), state_->presets.end(), letter) ==
        state_->presets.end())
      state_->presets.push_back(letter);
    state_->Install();
    return folder;
  }
  const std::string folder = Host(letter);
  // Leftovers from an earlier mapping of the letter go first, so the drive starts empty.
  RemoveTree(PathOf(folder));
  MakeHostDirs(folder);
  MapTo(letter, folder, kind);
  return folder;
}

// The kind is unused, since a linked letter is a fixed drive without a label.
void TempDrives::MapTo(char letter, const std::string& hostFolder, platform::DriveKind) {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  // The script's letters keep the folders Wine's mount manager knows.
  if (PresetKind(letter))
    throw std::logic_error(std::string{letter, ':'} + " leads to its own folder under Wine");
  // Wine does not wait for a Linux program's end: a marker file shows when
  // the letter leads to the new folder.
  const std::string marker = ".muravelt-map-" + std::to_string(GetCurrentProcessId());
  // The process id in the marker's name keeps fixtures in different processes from sharing it.
  WriteHostFile(hostFolder + "/" + marker, "");
  // -sfn replaces an existing link itself instead of following it into an old folder.
  StartLinuxProgram("/bin/ln", {"-sfn", LinuxPath(hostFolder), DosDevice(letter)});
  const std::wstring seen = WideOf(std::string{letter, ':', '\\'} + marker);
  // Up to 500 checks 10 ms apart (about 5 s) for the marker as seen through the drive letter.
  for (int i = 0; i < 500 && GetFileAttributesW(seen.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
    Sleep(10);
  if (GetFileAttributesW(seen.c_str()) == INVALID_FILE_ATTRIBUTES)
    throw std::runtime_error("drive " + std::string{letter, ':'} + " did not appear");
  DeleteFileW(seen.c_str());
  // Each letter is recorded once, so the destructor unlinks it once.
  if (std::find(state_->linked.begin(), state_->linked.end(), letter) == state_->linked.end())
    state_->linked.push_back(letter);
  state_->Install();
}

std::string TempDrives::Host(char letter, const std::string& relative) const {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  // Host('E', "a") gives <root>/e/a for a linked letter, the preset folder plus /a for a preset
  // one, and C:/a for c.
  std::string path = letter == 'c'         ? std::string("C:")
                     : PresetKind(letter) ? PresetFolder(letter)
                                          : state_->root + "/" + letter;
  if (!relative.empty()) path += "/" + relative;
  return path;
}

const std::string& TempDrives::Root() const { return state_->root; }

void TempDrives::SetExeHostPath(const std::string& hostPath) {
  MakeHostDirs(Utf8Of(PathOf(hostPath).parent_path()));
  // The Env gets the path as CP932 bytes with backslashes and an upper-case drive letter.
  state_->options.exePath = DrivePathCp932(hostPath);
  state_->Install();
}

void TempDrives::SetClock(const platform::DateTime& now) {
  state_->options.clock = [now] { return now; };
  state_->Install();
}

platform::Env* TempDrives::env() const { return state_->env.get(); }

void WriteHostFile(const std::string& path, const std::string& bytes) {
  MakeHostDirs(Utf8Of(PathOf(path).parent_path()));
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void MakeHostDirs(const std::string& path) { fs::create_directories(PathOf(path)); }

void SetHostMTime(const std::string& path, const platform::DateTime& local,
                  std::int64_t nanoseconds) {
  SYSTEMTIME lt{}, utc;
  lt.wYear = static_cast<WORD>(local.year);
  lt.wMonth = static_cast<WORD>(local.month);
  lt.wDay = static_cast<WORD>(local.day);
  lt.wHour = static_cast<WORD>(local.hour);
  lt.wMinute = static_cast<WORD>(local.minute);
  lt.wSecond = static_cast<WORD>(local.second);
  FILETIME ft;
  HANDLE h = CreateFileW(PathOf(path).c_str(), FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // The local time becomes UTC through the current time zone; ft then counts 100 ns ticks.
  const bool ok = h != INVALID_HANDLE_VALUE && TzSpecificLocalTimeToSystemTime(nullptr, &lt, &utc) &&
                  SystemTimeToFileTime(&utc, &ft);
  if (ok) {
    // Nanoseconds are cut to whole ticks, so 1234 ns adds 12.
    const std::uint64_t t = ((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) +
                            static_cast<std::uint64_t>(nanoseconds / 100);
    ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  }
  // Only the last write time is set; creation and access times stay.
  const bool set = ok && SetFileTime(h, nullptr, nullptr, &ft);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!set) throw std::runtime_error("cannot set time of " + path);
}

std::string LinuxPath(const std::string& windowsPath) {
  // The | 0x20 lowers the letter, so z: and Z: both pass; Z:\tmp\a gives /tmp/a, and Z: alone
  // gives /.
  if (windowsPath.size() < 2 || (windowsPath[0] | 0x20) != 'z' || windowsPath[1] != ':')
    throw std::runtime_error("not on the Linux side: " + windowsPath);
  std::string p = windowsPath.substr(2);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p.empty() ? "/" : p;
}

void StartLinuxProgram(const std::string& program, const std::vector<std::string>& args) {
  std::wstring line = WideOf(program);
  // The program's Linux path comes first, then each argument in double quotes.
  for (const std::string& a : args) line += L" \"" + WideOf(a) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The program is reached through Z:, where the Linux root lies.
  const std::wstring exe = L"Z:" + WideOf(program);
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi))
    throw std::runtime_error("cannot run " + program);
  // Waits for the Wine process that starts the program, then closes both handles.
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace testing_support
