// A D-Bus bus of the test's own (dbus-daemon with the session bus's
// configuration), standing in for the session bus or the system bus, and
// fakes of the desktop services that cannot run here, answering on it so
// that the program's real calls are made and can be checked. Linux only.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace testing_support {

class PrivateBus {
 public:
  // Throws std::runtime_error when dbus-daemon cannot be started.
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& Address() const { return address_; }

 private:
  std::string configFolder_;
  pid_t pid_ = -1;
  std::string address_;
};

// A service that owns name on the bus at address and answers the calls to
// the objects below root on a thread of its own, from construction (its
// name is taken by then) to destruction.
class FakeService {
 public:
  FakeService(const std::string& address, const std::string& name, const std::string& root);
  virtual ~FakeService();

  // The calls answered so far, each as "Interface.Member path" and what
  // Describe adds.
  std::vector<std::string> Calls() const;

 protected:
  // Answers m; false for a call it does not know (an error answers it).
  virtual bool Answer(sd_bus_message* m) = 0;
  void Record(const std::string& call);
  // Stops the thread: for the destructor of a subclass, before its members go.
  void Stop();

 private:
  static int OnMessage(sd_bus_message* m, void* self, void* error);

  sd_bus* bus_ = nullptr;
  sd_bus_slot* slot_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// org.freedesktop.Notifications: Notify records "Notify <summary>\n<body>".
class FakeNotifications : public FakeService {
 public:
  explicit FakeNotifications(const std::string& address);
  ~FakeNotifications() override { Stop(); }

 protected:
  bool Answer(sd_bus_message* m) override;
};

// org.freedesktop.UDisks2 with one stick whose file system is mounted at
// mountPoint (and a disk mounted elsewhere): GetManagedObjects, the
// stick's Filesystem.Unmount (refused with DeviceBusy while busy) and its
// Drive.PowerOff.
class FakeUDisks : public FakeService {
 public:
  static constexpr const char* kStickBlock = "/org/freedesktop/UDisks2/block_devices/sdx1";
  static constexpr const char* kStickDrive = "/org/freedesktop/UDisks2/drives/Stick";

  FakeUDisks(const std::string& address, const std::string& mountPoint, bool busy);
  // Unmount refused with the error name and message.
  FakeUDisks(const std::string& address, const std::string& mountPoint,
             const std::string& unmountError, const std::string& unmountMessage);
  ~FakeUDisks() override { Stop(); }

 protected:
  bool Answer(sd_bus_message* m) override;

 private:
  const std::string mountPoint_;
  const std::string unmountError_;  // empty: Unmount succeeds
  const std::string unmountMessage_;
};

}  // namespace testing_support
