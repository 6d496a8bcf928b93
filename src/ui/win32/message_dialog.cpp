/*
 * Builds a message window for the platform's dialog requests. LayOut derives the client size and
 * the places of the icon, text and buttons from the text measured in the dialog font, and the
 * constructor creates those controls. Ask shows the window modally and returns the answer left in
 * result_. A button stores its result through Answer and hides the window, which ends the modal
 * showing. The close box and Escape go through FormClose. InstallDialogHooks routes the platform's
 * message and error-report calls here.
 */
#include "ui/win32/message_dialog.h"

#include <algorithm>

#include "ui/common/form_texts.h"

namespace ui::win32 {

namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
// The system message box's font: its fixed-pitch sibling leaves out the
// underscores at this height under Wine.
constexpr int kFontHeight = 12;
constexpr Typeface kFace = Typeface::PGothic;

// The text's size when wrapped at half the screen's width.
SIZE TextSize(const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HFONT font = NewFont(kFontHeight, kFace);
  HGDIOBJ old = SelectObject(dc, font);
  // DT_CALCRECT with DT_WORDBREAK wraps the text at this width, half the screen, and sets bottom
  // to the wrapped text's height without drawing.
  RECT bounds{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return {bounds.right + 1, bounds.bottom};
}

struct Layout {
  layout::Size client;
  layout::Rect icon, text, ok, cancel;
};

Layout LayOut(const std::string& textCp932, platform::DialogButtons buttons) {
  const SIZE text = TextSize(Wide(textCp932));
  // E.g. with OkCancel the buttons take 2*75 + 8 = 158; with text 200×40 the width is
  // max(48+32+200, 158+32) = 280, the buttons' top is 16+40+16 = 72, the client height is 72+23+12
  // = 107 and the buttons start at (280−158)/2 = 61.
  const int buttonCount = buttons == platform::DialogButtons::OkCancel ? 2 : 1;
  const int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
  const int messageHeight = std::max<int>(kIconSize, text.cy);
  const int width = std::max<int>(kMargin * 3 + kIconSize + text.cx, buttonsWidth + 2 * kMargin);
  const int buttonsTop = kMargin + messageHeight + kMargin;
  Layout l;
  l.client = {width, buttonsTop + kButtonHeight + 12};
  l.icon = {kMargin, kMargin, kIconSize, kIconSize};
  // Text shorter than the 32-pixel icon is centred vertically beside it.
  l.text = {2 * kMargin + kIconSize, kMargin + (messageHeight - text.cy) / 2,
            static_cast<int>(text.cx), static_cast<int>(text.cy)};
  const int left = (width - buttonsWidth) / 2;
  l.ok = {left, buttonsTop, kButtonWidth, kButtonHeight};
  l.cancel = {left + kButtonWidth + kButtonGap, buttonsTop, kButtonWidth, kButtonHeight};
  return l;
}

const char* TitleOf(platform::DialogKind kind) {
  switch (kind) {
    case platform::DialogKind::Warning: return texts::kWarningTitle;
    case platform::DialogKind::Error: return texts::kErrorTitle;
    case platform::DialogKind::Information: return texts::kInformationTitle;
  }
  // Reached only for a value outside the three enumerators; it falls back to the information
  // title, as IconOf does to its icon.
  return texts::kInformationTitle;
}

const wchar_t* IconOf(platform::DialogKind kind) {
  switch (kind) {
    case platform::DialogKind::Warning: return IDI_WARNING;
    case platform::DialogKind::Error: return IDI_ERROR;
    case platform::DialogKind::Information: return IDI_INFORMATION;
  }
  return IDI_INFORMATION;
}

}  // namespace

// LayOut runs once for the base-class size and again in the body, each time from the same text and
// buttons; the owner is the window active at construction.
MessageDialog::MessageDialog(const char* titleCp932, const wchar_t* icon,
                             const std::string& textCp932, platform::DialogButtons buttons)
    : FormWindow(titleCp932, Border::Dialog, LayOut(textCp932, buttons).client, std::nullopt,
                 kFontHeight, GetActiveWindow(), kFace),
      buttons_(buttons) {
  const Layout l = LayOut(textCp932, buttons);
  HWND picture = AddControl("Icon", L"STATIC", "", SS_ICON, l.icon);
  SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
  AddControl("Text", L"STATIC", textCp932.c_str(), SS_LEFT | SS_NOPREFIX, l.text);
  HWND ok = AddButton("OK", texts::kOk, l.ok, [this] { Answer(platform::DialogResult::Ok); });
  // BS_DEFPUSHBUTTON is added to OK's style after creation so it shows as the default; focusing it
  // first lets Enter act on it.
  SetWindowLongPtrW(ok, GWL_STYLE, GetWindowLongPtrW(ok, GWL_STYLE) | BS_DEFPUSHBUTTON);
  FocusControl(ok);
  if (buttons == platform::DialogButtons::OkCancel)
    AddButton("Cancel", texts::kCancelAnswer, l.cancel,
              [this] { Answer(platform::DialogResult::Cancel); });
}

platform::DialogResult MessageDialog::Ask() {
  // Preset to the same answer FormClose gives, so the window returns that answer when it is hidden
  // by anything other than a button.
  result_ = buttons_ == platform::DialogButtons::OkCancel ? platform::DialogResult::Cancel
                                                         : platform::DialogResult::Ok;
  // Not yet active: the window below is activated again when it closes.
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowModal();
  return result_;
}

void MessageDialog::Answer(platform::DialogResult result) {
  result_ = result;
  Hide();
}

bool MessageDialog::FormClose() {
  result_ = buttons_ == platform::DialogButtons::OkCancel ? platform::DialogResult::Cancel
                                                         : platform::DialogResult::Ok;
  return true;
}

std::optional<LRESULT> MessageDialog::OnMessage(UINT message, WPARAM, LPARAM) {
  // Escape takes the close-box path, so FormClose sets the Cancel-or-OK answer before the window
  // hides.
  if (message == kEscapePressed) {
    Close();
    return 0;
  }
  return std::nullopt;
}

platform::DialogResult ShowMessageDialog(platform::DialogKind kind, const std::string& textCp932,
                                         platform::DialogButtons buttons) {
  // The dialog is a local; it lasts only for this one modal question.
  MessageDialog dialog(TitleOf(kind), IconOf(kind), textCp932, buttons);
  return dialog.Ask();
}

void ShowErrorReportBox(const std::string& textCp932) {
  // The error report always has a single OK button and the error icon, under the application's
  // title.
  MessageDialog dialog(texts::kApplicationTitle, IDI_ERROR, platform::ErrorReportText(textCp932),
                       platform::DialogButtons::Ok);
  dialog.Ask();
}

void InstallDialogHooks() {
  platform::SetMessageDialogHook(&ShowMessageDialog);
  platform::SetErrorReportHook(&ShowErrorReportBox);
}

}  // namespace ui::win32
