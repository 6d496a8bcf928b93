// Windows: the volume's disk found by its device number among the present
// disks, then its ejection asked of the Plug and Play manager, which refuses
// it with a veto while a program holds the medium.
#include <windows.h>
// After windows.h:
#include <cfgmgr32.h>
#include <initguid.h>
#include <ntddstor.h>
#include <setupapi.h>
#include <winioctl.h>

#include <string>
#include <vector>

#include "desktop/eject_medium.h"
#include "desktop/medium_flush.h"
#include "platform/cp932.h"
#include "platform/errors.h"

namespace desktop {

namespace {

// Gives the drive as messages show it: 'e' becomes "E:".
std::string DriveName(char letter) {
  return std::string(1, platform::cp932::AsciiUpper(letter)) + ":";
}

// The first call only measures. With -1 as the length, the count includes the terminating null, so
// "ab" gives 3 and 1 means empty text; a failed call gives 0.
std::string ToCp932(const wchar_t* text) {
  const int size = WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(932, 0, text, -1, out.data(), size, nullptr, nullptr);
  // Drops the null that the second call wrote into the last byte.
  out.pop_back();
  return out;
}

// The storage device number of the volume or disk at path; false when it
// has none (not a disk).
bool DeviceNumberOf(const std::wstring& path, STORAGE_DEVICE_NUMBER* number) {
  // An access of 0 asks for neither read nor write rights; the handle serves only for the query.
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(handle, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, number,
                                  sizeof *number, &returned, nullptr);
  // Closed whether or not the query succeeded.
  CloseHandle(handle);
  return ok != FALSE;
}

// The device node of the present disk with the number; 0 for none.
DEVINST DiskOf(const STORAGE_DEVICE_NUMBER& volume) {
  // Only disks present now are listed, as interfaces, so each has a DevicePath that can be opened.
  HDEVINFO disks = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_DISK, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (disks == INVALID_HANDLE_VALUE) return 0;
  DEVINST found = 0;
  SP_DEVICE_INTERFACE_DATA interfaceData{};
  interfaceData.cbSize = sizeof interfaceData;
  // Stops at the first match or when enumeration reports no more items.
  for (DWORD i = 0; found == 0 && SetupDiEnumDeviceInterfaces(disks, nullptr, &GUID_DEVINTERFACE_DISK,
                                                              i, &interfaceData);
       ++i) {
    DWORD size = 0;
    // A call without a buffer, made only to learn the required size; its failure is expected.
    SetupDiGetDeviceInterfaceDetailW(disks, &interfaceData, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<unsigned char> buffer(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    // cbSize takes the size of the fixed struct, not of the buffer, as the API requires.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiGetDeviceInterfaceDetailW(disks, &interfaceData, detail, size, nullptr, &device))
      continue;
    STORAGE_DEVICE_NUMBER disk{};
    // Both the type and the number must match; the volume's number is the number of the disk it
    // lies on.
    if (DeviceNumberOf(detail->DevicePath, &disk) && disk.DeviceType == volume.DeviceType &&
        disk.DeviceNumber == volume.DeviceNumber)
      found = device.DevInst;
  }
  SetupDiDestroyDeviceInfoList(disks);
  return found;
}

const char* VetoText(PNP_VETO_TYPE veto) {
  switch (veto) {
    case PNP_VetoPendingClose:
      return "閉じられるのを待っているファイルがあります";
    case PNP_VetoWindowsApp:
      return "プログラムが使っています";
    case PNP_VetoWindowsService:
      return "サービスが使っています";
    case PNP_VetoOutstandingOpen:
      return "開かれたままのファイルがあります";
    case PNP_VetoDevice:
      return "ほかのデバイスが使っています";
    case PNP_VetoDriver:
      return "ドライバが拒みました";
    case PNP_VetoInsufficientRights:
      return "権限が足りません";
    default:
      return "システムが拒みました";
  }
}

}  // namespace

EjectOutcome EjectMedium(platform::Env* env, char letter) {
  const std::string drive = DriveName(letter);
  std::optional<std::string> mountPoint;
  // Refusals from the flush step, such as a fixed disk, no medium, or the program's own drive, are
  // returned as they are.
  if (std::string refusal = FlushForEject(env, letter, &mountPoint); !refusal.empty())
    return {false, refusal};
  // Builds the volume path in the \\.\E: form that CreateFileW opens.
  const std::wstring volume = std::wstring(L"\\\\.\\") +
                              static_cast<wchar_t>(platform::cp932::AsciiUpper(letter)) + L":";
  STORAGE_DEVICE_NUMBER number{};
  if (!DeviceNumberOf(volume, &number))
    return {false, drive + " を取り外せません (" +
                       platform::SystemErrorText(static_cast<int>(GetLastError())) + ")"};
  const DEVINST disk = DiskOf(number);
  // Zero when no present disk had the number, or when the listing could not be made.
  if (disk == 0) return {false, drive + " を取り外せません: そのディスクが見つかりません"};

  PNP_VETO_TYPE veto = PNP_VetoTypeUnknown;
  wchar_t vetoName[MAX_PATH] = L"";
  // With veto buffers given, a refusal comes back in veto and vetoName.
  const CONFIGRET result = CM_Request_Device_EjectW(disk, &veto, vetoName, MAX_PATH, 0);
  // Success needs both the call to succeed and no veto type.
  if (result == CR_SUCCESS && veto == PNP_VetoTypeUnknown) return {true, ""};
  // Only a veto of something that holds the medium says it is in use.
  const bool inUse = veto == PNP_VetoPendingClose || veto == PNP_VetoWindowsApp ||
                     veto == PNP_VetoWindowsService || veto == PNP_VetoOutstandingOpen ||
                     veto == PNP_VetoDevice;
  // For a PNP_VetoWindowsApp veto on 'e', this gives "E: は使用中のため取り外せません (プログラムが使っています".
  std::string reason =
      drive + (inUse ? " は使用中のため取り外せません (" : " を取り外せません (") + VetoText(veto);
  // The veto name comes from the system in UTF-16 and is converted to CP932 like the rest of the
  // text.
  if (vetoName[0] != L'\0') reason += ": " + ToCp932(vetoName);
  return {false, reason + ")"};
}

}  // namespace desktop
