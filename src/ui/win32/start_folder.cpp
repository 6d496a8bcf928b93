#include "ui/win32/start_folder.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace ui::win32 {

std::string StartFolder() {
  wchar_t folder[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  std::string cp932;
  if (length == 0 || length >= MAX_PATH ||
      !platform::win32::WideToCp932(std::wstring_view(folder, length), &cp932) ||
      cp932.size() < 3 || cp932[1] != ':')
    return "C:\\";
  return cp932;
}

}  // namespace ui::win32
