/*
 * Starts a dbus-daemon of the test's own from a configuration written to a fresh folder under
 * /tmp, and serves fakes on it with sd-bus. PrivateBus forks the daemon, reads through a pipe the
 * address it prints, and on destruction ends it and removes the folder. Each FakeService connects
 * to that address, takes its name and sends every message below its root through one fallback
 * handler to the subclass's Answer. What was answered is recorded under a mutex, since the bus
 * thread writes the list and the test reads it. The helpers build the nested GetManagedObjects
 * reply, where every opened container needs a matching close in reverse order.
 */
#include "private_bus.h"

#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "temp_drives.h"

namespace testing_support {

namespace {

// No service folders: a name is owned only by the fakes, never activated.
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Turns a negative sd-bus result, which carries -errno, into an exception naming the step; zero
// and positive results pass.
void Check(int r, const char* what) {
  if (r < 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(-r));
}

// Appends "name": v(o) / v(b) / v(aay with one path) entries.
void AppendObjectPath(sd_bus_message* m, const char* name, const char* path) {
  Check(sd_bus_message_append(m, "{sv}", name, "o", path), "append");
}

// One dict entry: "MountPoints" mapped to a variant holding an array of byte arrays with the
// single point, so three containers open and then close innermost first.
void AppendMountPoints(sd_bus_message* m, const std::string& point) {
  Check(sd_bus_message_open_container(m, 'e', "sv"), "open");
  Check(sd_bus_message_append(m, "s", "MountPoints"), "append");
  Check(sd_bus_message_open_container(m, 'v', "aay"), "open");
  Check(sd_bus_message_open_container(m, 'a', "ay"), "open");
  // udisks2 ends each with a NUL.
  Check(sd_bus_message_append_array(m, 'y', point.c_str(), point.size() + 1), "append");
  Check(sd_bus_message_close_container(m), "close");
  Check(sd_bus_message_close_container(m), "close");
  Check(sd_bus_message_close_container(m), "close");
}

// Opens an object's entry and its array of interfaces; both stay open for the interfaces, and the
// caller closes them with CloseTwo.
void OpenObject(sd_bus_message* m, const char* path) {
  Check(sd_bus_message_open_container(m, 'e', "oa{sa{sv}}"), "open");
  Check(sd_bus_message_append(m, "o", path), "append");
  Check(sd_bus_message_open_container(m, 'a', "{sa{sv}}"), "open");
}

// Opens one interface entry and its property dictionary, left open for the properties that follow.
void OpenInterface(sd_bus_message* m, const char* name) {
  Check(sd_bus_message_open_container(m, 'e', "sa{sv}"), "open");
  Check(sd_bus_message_append(m, "s", name), "append");
  Check(sd_bus_message_open_container(m, 'a', "{sv}"), "open");
}

void CloseTwo(sd_bus_message* m) {
  Check(sd_bus_message_close_container(m), "close");
  Check(sd_bus_message_close_container(m), "close");
}

// The first CloseTwo ends the Block interface, the second the Filesystem interface, the third the
// object entry itself.
void AppendBlock(sd_bus_message* m, const char* path, const char* drive,
                 const std::string& mountPoint) {
  OpenObject(m, path);
  OpenInterface(m, "org.freedesktop.UDisks2.Block");
  AppendObjectPath(m, "Drive", drive);
  Check(sd_bus_message_append(m, "{sv}", "IdLabel", "s", "STICK"), "append");
  CloseTwo(m);
  OpenInterface(m, "org.freedesktop.UDisks2.Filesystem");
  AppendMountPoints(m, mountPoint);
  CloseTwo(m);
  CloseTwo(m);
}

// A fallback handler sees calls to every path below the root, so the path is compared as well as
// the interface and member.
bool Is(sd_bus_message* m, const char* interface, const char* member, const char* path) {
  return sd_bus_message_is_method_call(m, interface, member) > 0 &&
         std::strcmp(sd_bus_message_get_path(m), path) == 0;
}

// The recorded form, such as "Unmount /org/freedesktop/UDisks2/block_devices/sdx1".
std::string CallName(sd_bus_message* m) {
  return std::string(sd_bus_message_get_member(m)) + " " + sd_bus_message_get_path(m);
}

}  // namespace

PrivateBus::PrivateBus() {
  // mkdtemp fills in the six X's in place, so the buffer must be writable.
  char folder[] = "/tmp/mvbus.XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp");
  configFolder_ = folder;
  const std::string config = configFolder_ + "/bus.conf";
  WriteHostFile(config, kConfig);
  // The daemon writes its address, ended by a newline, to the descriptor whose number it gets
  // through --print-address.
  int addressPipe[2];
  if (pipe(addressPipe) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  // In the child the read end is closed; _exit(127) is reached only when exec fails, and it skips
  // the parent's atexit handlers and copied buffers.
  if (pid_ == 0) {
    close(addressPipe[0]);
    const std::string printAddress = "--print-address=" + std::to_string(addressPipe[1]);
    const std::string configFile = "--config-file=" + config;
    execlp("dbus-daemon", "dbus-daemon", "--nofork", configFile.c_str(), printAddress.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, read returns 0 once the daemon exits without printing,
  // instead of blocking forever.
  close(addressPipe[1]);
  char buffer[512];
  ssize_t n = 0;
  // Reads until a newline has arrived; a daemon that dies first ends the loop and the check below
  // throws.
  while ((n = read(addressPipe[0], buffer, sizeof buffer)) > 0) {
    address_.append(buffer, static_cast<std::size_t>(n));
    if (address_.find('\n') != std::string::npos) break;
  }
  close(addressPipe[0]);
  if (address_.find('\n') == std::string::npos)
    throw std::runtime_error("dbus-daemon gave no address");
  // Drops the newline and anything after it, leaving the bare address for sd_bus_set_address.
  address_.erase(address_.find('\n'));
}

// waitpid reaps the daemon so no zombie is left, and the configuration folder is removed only
// after the daemon is gone.
PrivateBus::~PrivateBus() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  std::filesystem::remove_all(configFolder_);
}

FakeService::FakeService(const std::string& address, const std::string& name,
                         const std::string& root) {
  Check(sd_bus_new(&bus_), "sd_bus_new");
  Check(sd_bus_set_address(bus_, address.c_str()), "sd_bus_set_address");
  // As a bus client, sd_bus_start sends Hello, so the connection has a unique name before the
  // well-known one is requested.
  Check(sd_bus_set_bus_client(bus_, 1), "sd_bus_set_bus_client");
  Check(sd_bus_start(bus_), "sd_bus_start");
  // The name is held before the constructor returns, so a client started afterwards finds it.
  Check(sd_bus_request_name(bus_, name.c_str(), 0), "sd_bus_request_name");
  // The lambda forwards every message for root or any path beneath it to the static OnMessage,
  // with this as its user data.
  Check(sd_bus_add_fallback(bus_, &slot_, root.c_str(),
                            [](sd_bus_message* m, void* self, sd_bus_error* error) {
                              return OnMessage(m, self, error);
                            },
                            this),
        "sd_bus_add_fallback");
  thread_ = std::thread([this] {
    while (!stop_) {
      // Every pending message is dispatched before the thread waits; each wait lasts at most
      // 100'000 microseconds, a tenth of a second.
      if (sd_bus_process(bus_, nullptr) > 0) continue;
      // A bound on each wait, so that Stop is seen.
      sd_bus_wait(bus_, 100'000);
    }
  });
}

// By now a subclass destructor has joined the thread, so Stop only returns; the slot and
// connection are released after it, never while the thread runs.
FakeService::~FakeService() {
  Stop();
  sd_bus_slot_unref(slot_);
  sd_bus_flush_close_unref(bus_);
}

void FakeService::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

// Signals and replies pass on with 0; each method call gets an answer, the fake's or
// UnknownMethod, and 1 marks it handled.
int FakeService::OnMessage(sd_bus_message* m, void* self, void*) {
  std::uint8_t type = 0;
  if (sd_bus_message_get_type(m, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL) return 0;
  if (static_cast<FakeService*>(self)->Answer(m)) return 1;
  sd_bus_reply_method_errorf(m, SD_BUS_ERROR_UNKNOWN_METHOD, "no such call in the fake");
  return 1;
}

// Returns a copy taken under the lock, so the test can read while the bus thread records.
std::vector<std::string> FakeService::Calls() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void FakeService::Record(const std::string& call) {
  const std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(call);
}

FakeNotifications::FakeNotifications(const std::string& address)
    : FakeService(address, "org.freedesktop.Notifications", "/org/freedesktop/Notifications") {}

bool FakeNotifications::Answer(sd_bus_message* m) {
  if (!Is(m, "org.freedesktop.Notifications", "Notify", "/org/freedesktop/Notifications"))
    return false;
  const char* app = nullptr;
  unsigned replaces = 0;
  const char* icon = nullptr;
  const char* summary = nullptr;
  const char* body = nullptr;
  // Reading the strings and skipping actions, hints and timeout checks the whole Notify signature;
  // a mismatch gets UnknownMethod and no record.
  if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body) < 0 ||
      sd_bus_message_skip(m, "asa{sv}i") < 0)
    return false;
  Record(std::string("Notify ") + app + "\n" + summary + "\n" + body);
  // The returned notification id is always 1.
  sd_bus_reply_method_return(m, "u", 1u);
  return true;
}

// busy picks DeviceBusy and its message; otherwise both strings are empty and Unmount succeeds.
FakeUDisks::FakeUDisks(const std::string& address, const std::string& mountPoint, bool busy)
    : FakeUDisks(address, mountPoint, busy ? "org.freedesktop.UDisks2.Error.DeviceBusy" : "",
                 busy ? "Error unmounting /dev/sdx1: target is busy" : "") {}

FakeUDisks::FakeUDisks(const std::string& address, const std::string& mountPoint,
                       const std::string& unmountError, const std::string& unmountMessage)
    : FakeService(address, "org.freedesktop.UDisks2", "/org/freedesktop/UDisks2"),
      mountPoint_(mountPoint),
      unmountError_(unmountError),
      unmountMessage_(unmountMessage) {}

bool FakeUDisks::Answer(sd_bus_message* m) {
  if (Is(m, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
         "/org/freedesktop/UDisks2")) {
    // Each call is recorded before its reply goes out, so it is in Calls once the client has its
    // answer.
    Record(CallName(m));
    sd_bus_message* reply = nullptr;
    Check(sd_bus_message_new_method_return(m, &reply), "new return");
    Check(sd_bus_message_open_container(reply, 'a', "{oa{sa{sv}}}"), "open");
    // The system disk sda1, mounted at "/", comes first; its drive path has no object here, and
    // only the stick's drive is listed, with CanPowerOff true.
    AppendBlock(reply, "/org/freedesktop/UDisks2/block_devices/sda1",
                "/org/freedesktop/UDisks2/drives/Disk", "/");
    AppendBlock(reply, kStickBlock, kStickDrive, mountPoint_);
    OpenObject(reply, kStickDrive);
    OpenInterface(reply, "org.freedesktop.UDisks2.Drive");
    Check(sd_bus_message_append(reply, "{sv}", "CanPowerOff", "b", 1), "append");
    CloseTwo(reply);
    CloseTwo(reply);
    Check(sd_bus_message_close_container(reply), "close");
    // A null bus sends the reply on the connection the call came in on.
    sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return true;
  }
  if (Is(m, "org.freedesktop.UDisks2.Filesystem", "Unmount", kStickBlock)) {
    // Skipping the options dictionary checks the signature; a call without it gets UnknownMethod
    // and is not recorded.
    if (sd_bus_message_skip(m, "a{sv}") < 0) return false;
    Record(CallName(m));
    if (!unmountError_.empty())
      sd_bus_reply_method_errorf(m, unmountError_.c_str(), "%s", unmountMessage_.c_str());
    else
      sd_bus_reply_method_return(m, "");
    return true;
  }
  if (Is(m, "org.freedesktop.UDisks2.Drive", "PowerOff", kStickDrive)) {
    if (sd_bus_message_skip(m, "a{sv}") < 0) return false;
    Record(CallName(m));
    sd_bus_reply_method_return(m, "");
    return true;
  }
  return false;
}

}  // namespace testing_support
