#include "ui/win32/setumei.h"

#include "ui/common/form_texts.h"
#include "ui/win32/resources.h"

namespace ui::win32 {

namespace {

namespace lay = layout::form6;

// The text the Qt windows show too, kept in the executable as UTF-8 with
// line feeds; the edit control breaks lines at CR LF.
std::wstring HelpText() {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(MURAVELT_HELP_TEXT), RT_RCDATA);
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const auto* utf8 = static_cast<const char*>(loaded ? LockResource(loaded) : nullptr);
  if (!utf8) return {};
  const int size = static_cast<int>(SizeofResource(nullptr, found));
  std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8, size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, size, text.data(), static_cast<int>(text.size()));
  std::wstring lines;
  lines.reserve(text.size() + text.size() / 16);
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    if (c == L'\n') lines += L'\r';
    lines += c;
  }
  return lines;
}

}  // namespace

TForm6::TForm6(HWND owner)
    : FormWindow(texts::kForm6Caption, Border::Dialog, lay::kClient,
                 layout::Point{lay::kPlace.x, lay::kPlace.y}, lay::kFontHeight, owner) {
  Memo1 = AddDisplayField("Memo1", lay::kMemo1, layout::kLightYellow,
                          ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL);
  SetWindowTextW(Memo1, HelpText().c_str());
}

}  // namespace ui::win32
