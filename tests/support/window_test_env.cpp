/*
 * TestEnv forwards each call to the wrapped Env through target() and adds the tests' levers around
 * it. It runs a create hook, records the handles of files created on drive e so their writes can
 * be dropped, widens listing masks and filters the drive table. On Windows, a message-only window
 * made by the constructing thread lets a worker run the create hook on the test thread.
 * SendMessageW blocks the worker until that thread has handled the message.
 */
#include "window_test_env.h"

#include <exception>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace ui_test {

#if defined(_WIN32)
namespace {

// A private message number in the WM_APP range carries a call for the test thread.
constexpr UINT kRunCall = WM_APP + 0x51;

LRESULT CALLBACK CallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kRunCall) return DefWindowProcW(window, message, wParam, lParam);
  (*reinterpret_cast<const std::function<void()>*>(lParam))();
  return 0;
}

HWND NewCallWindow() {
  // The window class is registered once per process, on the first construction.
  static const ATOM registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CallWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MuraveltTestCalls";
    return RegisterClassW(&windowClass);
  }();
  (void)registered;
  // HWND_MESSAGE makes a window that is never shown and only receives messages. It belongs to the
  // thread that runs this constructor.
  return CreateWindowExW(0, L"MuraveltTestCalls", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace
#endif

TestEnv::TestEnv(platform::Env* target)
    : platform::EnvWrapper(target), installed_(this) {
#if defined(_WIN32)
  // A sent message is handled while the window's thread takes its events.
  callWindow_ = NewCallWindow();
  runOnTestThread = [window = static_cast<HWND>(callWindow_)](const std::function<void()>& call) {
    SendMessageW(window, kRunCall, 0, reinterpret_cast<LPARAM>(&call));
  };
#endif
}

TestEnv::~TestEnv() {
#if defined(_WIN32)
  if (callWindow_ != nullptr) DestroyWindow(static_cast<HWND>(callWindow_));
#endif
}

std::int32_t TestEnv::FileCreate(const std::string& path, platform::Share share) {
  // With no hook set, nothing is checked. A hook's false fails the creation with -1 without
  // reaching the wrapped Env.
  if (beforeCreate && !BeforeCreate(path)) return -1;
  const std::int32_t handle = target()->FileCreate(path, share);
  // Only successful creations whose path begins with drive letter e or E are tracked, for
  // mediumFull.
  if (handle > 0 && (path[0] == 'e' || path[0] == 'E')) {
    std::lock_guard<std::mutex> lock(handlesMutex_);
    mediumHandles_.insert(handle);
  }
  return handle;
}

bool TestEnv::BeforeCreate(const std::string& path) {
  // The test thread runs its hook directly, since a message sent to its own window would not reach
  // it any sooner.
  if (std::this_thread::get_id() == testThread_) return beforeCreate(path);
  // Workers take the lock one at a time, so hooks never overlap, even when they run on the worker.
  std::lock_guard<std::mutex> lock(hookMutex_);
  if (!runOnTestThread) return beforeCreate(path);
  bool go = true;
  std::exception_ptr raised;
  // An exception cannot leave through the window procedure, so it is caught on the test thread and
  // rethrown here on the worker.
  runOnTestThread([&] {
    try {
      go = beforeCreate(path);
    } catch (...) {
      raised = std::current_exception();
    }
  });
  if (raised) std::rethrow_exception(raised);
  return go;
}

bool TestEnv::OnMedium(std::int32_t handle) {
  std::lock_guard<std::mutex> lock(handlesMutex_);
  return mediumHandles_.count(handle) != 0;
}

bool TestEnv::FileClose(std::int32_t handle) {
  {
    std::lock_guard<std::mutex> lock(handlesMutex_);
    // The handle is forgotten before the close, so a handle number reused later for another file
    // is not taken as on the medium.
    mediumHandles_.erase(handle);
  }
  return target()->FileClose(handle);
}

std::int32_t TestEnv::FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) {
  // A write that reports 0 bytes written is how the full medium shows itself to the caller.
  if (mediumFull && OnMedium(handle)) return 0;
  return target()->FileWrite(handle, buffer, count);
}

std::int64_t TestEnv::FileCopyData(std::int32_t in, std::int32_t out, std::int64_t count) {
  // Declined, so that a full medium meets the copy's writes.
  if (mediumFull && OnMedium(out)) return 0;
  return target()->FileCopyData(in, out, count);
}

std::unique_ptr<platform::Listing> TestEnv::FindFirst(const std::string& pattern,
                                                     std::int32_t mask) {
  return target()->FindFirst(pattern, ignoreListingMask ? platform::faAnyFile : mask);
}

std::vector<platform::DriveInfo> TestEnv::Drives() {
  std::vector<platform::DriveInfo> drives = target()->Drives();
  // Hidden letters are removed from the table the wrapped Env returns, and other entries keep
  // their order.
  std::erase_if(drives, [this](const platform::DriveInfo& drive) {
    return hiddenDrives.count(drive.letter) != 0;
  });
  return drives;
}

}  // namespace ui_test
