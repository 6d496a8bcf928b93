/*
 * Runs the tray icon from a hidden top-level window. The window's procedure is switched to
 * TrayIcon::WindowProc, and the object's pointer is kept in GWLP_USERDATA. Volume arrivals and
 * removals are posted back to the window and then handed to a TrayFlow, which reaches the forms,
 * balloon notices and ejecting through the TraySide overrides. Clicks on the icon pop up the menu
 * Menu builds, and its WM_COMMAND ids go to Command. The constructor adds the icon; the destructor
 * removes it, then detaches and destroys the window.
 */
#include "ui/win32/tray_icon.h"

#include <dbt.h>

#include <algorithm>

#include "ui/common/auto_texts.h"
#include "ui/common/guard.h"
#include "ui/win32/application_window.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/form_window.h"
#include "ui/win32/forms.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_target.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kTrayClass[] = L"MuraveltTray";
constexpr UINT kIconMessage = WM_APP + 10;
// Posted from WM_DEVICECHANGE: the system's broadcast is not held up by a run.
constexpr UINT kLookAtDrives = WM_APP + 11;
constexpr UINT kIconId = 1;

void RegisterTrayClass() {
  // The static makes the registration run once per process, however many icons are made; a failed
  // registration is not tried again.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window at creation
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kTrayClass;
    return RegisterClassExW(&wc) != 0;
  }();
  static_cast<void>(registered);
}

std::wstring FromUtf8(const std::string& utf8) {
  // The first call sizes the result and the second converts it; an empty input gives size 0 and an
  // empty result.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

// As much of text as the field holds.
template <std::size_t N>
void CopyText(wchar_t (&to)[N], const std::wstring& text) {
  // N - 1 leaves room for the terminating null: a 128-character field takes at most 127.
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, to);
  to[length] = L'\0';
}

bool IsVolume(LPARAM lParam) {
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
  // A null lParam counts as no volume.
  return header && header->dbch_devicetype == DBT_DEVTYP_VOLUME;
}

}  // namespace

TrayIcon::TrayIcon(const Forms& forms, Ejector eject, ShellNotify shell)
    : forms_(forms), eject_(std::move(eject)), shell_(std::move(shell)) {
  // With no replacement given, calls go to the real Shell_NotifyIconW.
  if (!shell_) shell_ = [](DWORD message, NOTIFYICONDATAW* data) { return Shell_NotifyIconW(message, data); };
  RegisterTrayClass();
  // Top-level, never shown: a message-only window hears no broadcasts.
  hwnd_ = CreateWindowExW(0, kTrayClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  // The pointer is stored before the procedure is switched, so WindowProc finds the object on the
  // first message it receives.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TrayIcon::WindowProc));
  icon_ = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  flow_ = std::make_unique<flows::TrayFlow>(static_cast<flows::TraySide&>(*this));

  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kIconMessage;
  data.hIcon = icon_;
  CopyText(data.szTip, Wide(texts::kTrayTip));
  // CopyText cuts the tip to the size of szTip.
  shell_(NIM_ADD, &data);
}

TrayIcon::~TrayIcon() {
  NOTIFYICONDATAW data = IconData();
  shell_(NIM_DELETE, &data);
  // The icon is deleted while hwnd_ is still valid. Clearing the user data sends any message that
  // arrives during DestroyWindow to DefWindowProcW rather than to this half-destroyed object.
  flow_.reset();
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

NOTIFYICONDATAW TrayIcon::IconData() const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd_;
  // The window and uID together name the icon for NIM_ADD, NIM_MODIFY and NIM_DELETE alike.
  data.uID = kIconId;
  return data;
}

HMENU TrayIcon::Menu() const {
  const flows::AutoBackupSetting& setting = flow_->Setting();
  HMENU menu = CreatePopupMenu();
  auto item = [menu](WORD id, const char* caption, bool checked) {
    AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, Wide(caption).c_str());
  };
  item(AutoBackup, texts::kTrayAutoBackup, setting.automatic);
  // The eject item is offered only while automatic backup is on.
  if (setting.automatic) item(EjectAfterRun, texts::kTrayEjectAfterRun, setting.ejectAfterRun);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(RemoveMedium, texts::kTrayRemoveMedium, false);
  item(ShowMain, texts::kTrayShowMain, false);
  item(Quit, texts::kTrayQuit, false);
  return menu;
}

LRESULT CALLBACK TrayIcon::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* tray = reinterpret_cast<TrayIcon*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!tray) return DefWindowProcW(hwnd, message, wParam, lParam);
  return tray->OnMessage(message, wParam, lParam);
}

LRESULT TrayIcon::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DEVICECHANGE:
      // Only volume arrivals and completed removals count. The handler returns TRUE at once, and
      // the drives are looked at later, from the posted message.
      if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) && IsVolume(lParam))
        PostMessageW(hwnd_, kLookAtDrives, 0, 0);
      return TRUE;
    case kLookAtDrives:
      Guard([this] { flow_->MountsChanged(); });
      return 0;
    case kIconMessage:
      // The icon's notification carries the mouse message in the low word of lParam.
      if (LOWORD(lParam) == WM_RBUTTONUP || LOWORD(lParam) == WM_CONTEXTMENU) PopUpMenu();
      if (LOWORD(lParam) == WM_LBUTTONDBLCLK) Command(ShowMain);
      return 0;
    case WM_COMMAND:
      // A zero lParam and a zero notification code mark a menu command rather than a message from
      // a control.
      if (lParam == 0 && HIWORD(wParam) == 0) Command(LOWORD(wParam));
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

void TrayIcon::PopUpMenu() {
  HMENU menu = Menu();
  POINT at;
  GetCursorPos(&at);
  // The menu goes away when the user clicks elsewhere only if its owner is
  // the foreground window.
  SetForegroundWindow(hwnd_);
  // Without TPM_RETURNCMD the choice is not returned; it arrives afterwards as WM_COMMAND to
  // hwnd_.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
  // Posting WM_NULL after tracking is the usual companion to SetForegroundWindow, so that the next
  // popup also closes properly.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
  DestroyMenu(menu);
}

void TrayIcon::Command(WORD item) {
  switch (item) {
    // Each toggle sets the opposite of the current setting.
    case AutoBackup: Guard([this] { flow_->SetAutomatic(!flow_->Setting().automatic); }); break;
    case EjectAfterRun:
      Guard([this] { flow_->SetEjectAfterRun(!flow_->Setting().ejectAfterRun); });
      break;
    case RemoveMedium: Guard([this] { flow_->RemoveMedium(); }); break;
    case ShowMain: {
      // A minimised program shows its windows again through its application.
      HWND application = forms_.Application->Handle();
      if (IsIconic(application)) SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
      SetForegroundWindow(forms_.Form1->Handle());
      break;
    }
    case Quit: forms_.Form1->Close(); break;
    default: break;
  }
}

// A disabled main form, as under a modal window, counts as the program being busy.
bool TrayIcon::Busy() { return !IsWindowEnabled(forms_.Form1->Handle()); }

void TrayIcon::RunBackupWindow() {
  // The editor is refreshed before the backup window runs modally.
  forms_.Form3->ShowFolderList();
  forms_.Form5->ShowModal();
}

void TrayIcon::ShowFolderList() { forms_.Form3->ShowFolderList(); }

bool TrayIcon::BackupWindowInFront() { return GetForegroundWindow() == forms_.Form5->Handle(); }

const platform::StringList& TrayIcon::RunReport() { return forms_.Form5->ReportList(); }

void TrayIcon::Notice(const flows::NoticeText& text) {
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_INFO;
  CopyText(data.szInfoTitle, FromUtf8(text.title));
  CopyText(data.szInfo, FromUtf8(text.body));
  shell_(NIM_MODIFY, &data);
}

TrayIcon::Ejected TrayIcon::Eject(char letter) { return eject_(letter); }

}  // namespace ui::win32
