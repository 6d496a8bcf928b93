// A message-only window gets no broadcasts, so it asks for the volumes'
// arrivals itself (RegisterDeviceNotification); the system then sends
// WM_DEVICECHANGE with DBT_DEVICEARRIVAL for a volume interface, and a
// volume broadcast (DBT_DEVTYP_VOLUME) counts as well.
#include <windows.h>
// After windows.h:
#include <dbt.h>
#include <initguid.h>
#include <winioctl.h>

#include "cli/interrupt.h"
#include "cli/media_signal.h"
#include "platform/errors.h"

namespace cli {

namespace {

constexpr const wchar_t* kClassName = L"MuraveltWatch";
// The console's stop handler runs on a thread of its own and cannot wake
// the wait; it is looked at this often.
constexpr DWORD kStopLookMs = 200;

bool IsVolumeArrival(WPARAM event, LPARAM data) {
  if (event != DBT_DEVICEARRIVAL || data == 0) return false;
  const DWORD type = reinterpret_cast<const DEV_BROADCAST_HDR*>(data)->dbch_devicetype;
  return type == DBT_DEVTYP_VOLUME || type == DBT_DEVTYP_DEVICEINTERFACE;
}

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DEVICECHANGE) {
    if (IsVolumeArrival(wParam, lParam)) {
      auto* changed = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (changed != nullptr) *changed = true;
    }
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

struct MediaSignal::Source {
  HWND window = nullptr;
  HDEVNOTIFY notify = nullptr;
  bool changed = false;
};

MediaSignal::MediaSignal() : source_(std::make_unique<Source>()) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WatchProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
  source_->window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
  if (source_->window == nullptr)
    throw platform::PlatformError("cannot create the window that hears of new media");
  SetWindowLongPtrW(source_->window, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(&source_->changed));
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_VOLUME;
  source_->notify =
      RegisterDeviceNotificationW(source_->window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

MediaSignal::~MediaSignal() {
  if (source_->notify != nullptr) UnregisterDeviceNotification(source_->notify);
  DestroyWindow(source_->window);
}

bool MediaSignal::Wait() {
  while (!InterruptRequested() && !source_->changed) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kStopLookMs, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  const bool changed = source_->changed;
  source_->changed = false;
  return changed && !InterruptRequested();
}

}  // namespace cli
