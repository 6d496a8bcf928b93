/*
 * Reads the current directory and converts it to CP932. It falls back to "C:\" when the call
 * fails, the path does not fit in MAX_PATH, or the result does not start with a letter and a
 * colon.
 */
#include "ui/win32/start_folder.h"

#include <windows.h>

#include "platform/win32/wide_names.h"

namespace ui::win32 {

std::string StartFolder() {
  wchar_t folder[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return "C:\\";
  const std::string cp932 = platform::win32::WidePathToCp932(std::wstring_view(folder, length));
  if (cp932.size() < 3 || cp932[1] != ':') return "C:\\";
  return cp932;
}

}  // namespace ui::win32
