// Linux: udisks2 on the system bus, as a desktop's file manager ejects a
// medium. The medium is found by its mount point among udisks2's objects.
#include <systemd/sd-bus.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "desktop/eject_medium.h"
#include "desktop/medium_flush.h"
#include "platform/cp932.h"
#include "platform/posix/host_names.h"

namespace desktop {

namespace {

// Names on the D-Bus for udisks2; the object manager at kRoot returns every object with its
// interfaces and properties in one call.
constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kRoot = "/org/freedesktop/UDisks2";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kFilesystem = "org.freedesktop.UDisks2.Filesystem";
constexpr const char* kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char* kDrive = "org.freedesktop.UDisks2.Drive";
// This error name is singled out so that a busy unmount is worded as the drive being in use.
constexpr const char* kDeviceBusy = "org.freedesktop.UDisks2.Error.DeviceBusy";

// Owns the bus connection; the destructor flushes and closes it on every return path of
// EjectMedium.
struct Bus {
  sd_bus* bus = nullptr;
  ~Bus() { sd_bus_flush_close_unref(bus); }
};

// Owns one call's reply message and error and frees both when it goes out of scope, so early
// returns need no cleanup.
struct Reply {
  sd_bus_message* message = nullptr;
  sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C99 literal
  ~Reply() {
    sd_bus_message_unref(message);
    sd_bus_error_free(&error);
  }
};

// A block object of udisks2 with a file system.
struct BlockObject {
  std::string path;
  // Stays "/" unless a Block interface supplies a Drive property, and EjectMedium then skips the
  // power-off.
  std::string drive;  // its Drive object, "/" for none
  std::vector<std::string> mountPoints;
};

// Upper-cases the letter, so e and E both give "E:".
std::string DriveName(char letter) {
  return std::string(1, platform::cp932::AsciiUpper(letter)) + ":";
}

// udisks2's reason in words: the errors a user can act on by name, any
// other by the system's own message (its name when it has none).
std::string ErrorText(const sd_bus_error& error, int code) {
  // With no error name, the failure came from the call itself and code is a negative errno, so
  // -code gives its text.
  if (error.name == nullptr) return platform::cp932::FromUtf8Lossy(std::strerror(-code));
  // Known error names map to fixed sentences; several share one, and the first match wins.
  static constexpr struct {
    const char* name;
    const char* text;
  } kKnown[] = {
      {kDeviceBusy, "ファイルを開いているプログラムがあります"},
      {"org.freedesktop.UDisks2.Error.NotAuthorized", "権限が足りません"},
      {"org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain", "権限が足りません"},
      {"org.freedesktop.UDisks2.Error.NotAuthorizedDismissed", "認証が取り消されました"},
      {"org.freedesktop.UDisks2.Error.MountedByOtherUser", "ほかのユーザーがマウントしたメディアです"},
      {"org.freedesktop.UDisks2.Error.AlreadyUnmounting", "ほかの取り外しが進んでいます"},
      {"org.freedesktop.UDisks2.Error.NotMounted", "マウントされていません"},
      {"org.freedesktop.UDisks2.Error.Timedout", "時間内に終わりませんでした"},
      {"org.freedesktop.UDisks2.Error.Cancelled", "取り消されました"},
      {"org.freedesktop.UDisks2.Error.NotSupported", "このメディアではできません"},
      {"org.freedesktop.DBus.Error.ServiceUnknown", "udisks2 がありません"},
      {"org.freedesktop.DBus.Error.NoReply", "udisks2 が答えません"},
      {"org.freedesktop.DBus.Error.AccessDenied", "権限が足りません"},
  };
  for (const auto& known : kKnown)
    if (std::strcmp(error.name, known.name) == 0) return known.text;
  // An unknown error falls back to its message converted to CP932, and only then to the bare name.
  if (error.message != nullptr && *error.message != '\0')
    return platform::cp932::FromUtf8Lossy(error.message);
  return error.name;
}

// Reads the MountPoints variant, an array of byte arrays, and leaves the message positioned after
// the variant. It returns a negative errno on failure.
int ReadMountPoints(sd_bus_message* m, std::vector<std::string>* points) {
  int r = sd_bus_message_enter_container(m, 'v', "aay");
  if (r < 0) return r;
  if ((r = sd_bus_message_enter_container(m, 'a', "ay")) < 0) return r;
  const void* bytes = nullptr;
  std::size_t size = 0;
  // read_array returns 0 at the array's end, which stops the loop; a negative result stops it with
  // an error.
  while ((r = sd_bus_message_read_array(m, 'y', &bytes, &size)) > 0) {
    std::string point(static_cast<const char*>(bytes), size);
    // udisks2 ends each with a NUL.
    while (!point.empty() && point.back() == '\0') point.pop_back();
    points->push_back(std::move(point));
  }
  if (r < 0) return r;
  if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  return sd_bus_message_exit_container(m);
}

// Reads the Drive variant, a single object path.
int ReadDrive(sd_bus_message* m, std::string* drive) {
  int r = sd_bus_message_enter_container(m, 'v', "o");
  if (r < 0) return r;
  const char* path = nullptr;
  if ((r = sd_bus_message_read(m, "o", &path)) < 0) return r;
  *drive = path;
  return sd_bus_message_exit_container(m);
}

// One interface's properties (a{sv}) of an object.
int ReadProperties(sd_bus_message* m, const std::string& interface, BlockObject* object,
                   bool* hasFilesystem) {
  // Walks every property entry. Only Filesystem.MountPoints and Block.Drive are read; every other
  // value is skipped so the reader stays aligned.
  int r = sd_bus_message_enter_container(m, 'a', "{sv}");
  if (r < 0) return r;
  while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
    const char* name = nullptr;
    if ((r = sd_bus_message_read(m, "s", &name)) < 0) return r;
    const std::string property = name;
    if (interface == kFilesystem && property == "MountPoints") {
      *hasFilesystem = true;
      r = ReadMountPoints(m, &object->mountPoints);
    } else if (interface == kBlock && property == "Drive") {
      r = ReadDrive(m, &object->drive);
    } else {
      r = sd_bus_message_skip(m, "v");
    }
    if (r < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

// The block objects with a file system of a GetManagedObjects reply.
int ReadBlockObjects(sd_bus_message* m, std::vector<BlockObject>* objects) {
  // GetManagedObjects maps each object path to its interface names, and each of those to its
  // properties.
  int r = sd_bus_message_enter_container(m, 'a', "{oa{sa{sv}}}");
  if (r < 0) return r;
  while ((r = sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}")) > 0) {
    const char* path = nullptr;
    if ((r = sd_bus_message_read(m, "o", &path)) < 0) return r;
    // Drive starts as "/" before any interface has been read.
    BlockObject object{path, "/", {}};
    bool hasFilesystem = false;
    if ((r = sd_bus_message_enter_container(m, 'a', "{sa{sv}}")) < 0) return r;
    while ((r = sd_bus_message_enter_container(m, 'e', "sa{sv}")) > 0) {
      const char* interface = nullptr;
      if ((r = sd_bus_message_read(m, "s", &interface)) < 0) return r;
      if ((r = ReadProperties(m, interface, &object, &hasFilesystem)) < 0) return r;
      if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    // Two exits: first the interface array, then the object's dict entry.
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    // Only objects that showed Filesystem.MountPoints are kept.
    if (hasFilesystem) objects->push_back(std::move(object));
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

// The CP932 mount point is converted to the host's name form to match udisks2's strings, falling
// back to a lossy UTF-8 form.
std::string HostFolderOf(const std::string& mountPoint) {
  std::string host;
  if (platform::posix::Cp932ToHostName(mountPoint, &host)) return host;
  return platform::cp932::ToUtf8Lossy(mountPoint);
}

// Calls method(a{sv} options) of interface on path; 0 or a negative errno
// with *reply's error.
int CallWithNoOptions(Bus& bus, const std::string& path, const char* interface,
                      const char* method, Reply* reply) {
  // The trailing 0 is the element count of the empty options dictionary.
  return sd_bus_call_method(bus.bus, kService, path.c_str(), interface, method, &reply->error,
                            &reply->message, "a{sv}", 0);
}

}  // namespace

// Steps in order: flush, connect to the system bus, list udisks2's objects, find the one mounted
// at the drive's mount point, unmount it, then power off its drive. Every failure up to and
// including the unmount returns ok false, with a CP932 sentence naming the drive.
EjectOutcome EjectMedium(platform::Env* env, char letter) {
  const std::string drive = DriveName(letter);
  std::optional<std::string> mountPoint;
  // FlushForEject writes out the medium and yields its mount point; a nonempty refusal is returned
  // as it stands, before any bus call.
  if (std::string refusal = FlushForEject(env, letter, &mountPoint); !refusal.empty())
    return {false, refusal};

  Bus bus;
  if (int r = sd_bus_open_system(&bus.bus); r < 0)
    return {false, drive + " を取り外せません: システムのバスにつながりません (" +
                       platform::cp932::FromUtf8Lossy(std::strerror(-r)) + ")"};
  Reply objects;
  if (int r = sd_bus_call_method(bus.bus, kService, kRoot, kObjectManager, "GetManagedObjects",
                                 &objects.error, &objects.message, "");
      r < 0)
    return {false, drive + " を取り外せません (" + ErrorText(objects.error, r) + ")"};
  std::vector<BlockObject> blocks;
  if (int r = ReadBlockObjects(objects.message, &blocks); r < 0)
    return {false, drive + " を取り外せません: udisks2 の答えが読めません (" +
                       platform::cp932::FromUtf8Lossy(std::strerror(-r)) + ")"};

  const std::string host = HostFolderOf(*mountPoint);
  const BlockObject* medium = nullptr;
  // Every mount point of every object is compared; when several match, the last one found is used.
  for (const BlockObject& block : blocks)
    for (const std::string& point : block.mountPoints)
      if (point == host) medium = &block;
  if (medium == nullptr)
    return {false, drive + " を取り外せません: " + *mountPoint +
                       " にマウントされたメディアを udisks2 が知りません"};

  Reply unmount;
  if (int r = CallWithNoOptions(bus, medium->path, kFilesystem, "Unmount", &unmount); r < 0) {
    // DeviceBusy gets a sentence saying the drive is in use and other errors the general one; both
    // add ErrorText's reason.
    const bool busy = unmount.error.name != nullptr && std::strcmp(unmount.error.name, kDeviceBusy) == 0;
    return {false, drive + (busy ? " は使用中のため取り外せません (" : " を取り外せません (") +
                       ErrorText(unmount.error, r) + ")"};
  }
  // With no drive object there is nothing to power off, and the unmount alone completes the eject.
  if (medium->drive == "/") return {true, ""};
  Reply powerOff;
  // A failed power-off still returns ok because the file system is already unmounted; the reason
  // says the power stayed on.
  if (int r = CallWithNoOptions(bus, medium->drive, kDrive, "PowerOff", &powerOff); r < 0)
    return {true, drive + " はアンマウントしました。取り外せますが、電源は切れませんでした (" +
                      ErrorText(powerOff.error, r) + ")"};
  return {true, ""};
}

}  // namespace desktop
