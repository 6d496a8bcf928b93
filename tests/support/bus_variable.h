// Points the program at a bus for a scope, through the variable sd-bus
// reads (DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS), and puts
// the one before it back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class BusVariable {
 public:
  BusVariable(const char* name, const std::string& address) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    setenv(name, address.c_str(), 1);
  }
  ~BusVariable() {
    if (before_)
      setenv(name_, before_->c_str(), 1);
    else
      unsetenv(name_);
  }
  BusVariable(const BusVariable&) = delete;
  BusVariable& operator=(const BusVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// An address where no bus listens.
inline std::string NoBusAddress() { return "unix:path=/nonexistent/muravelt-bus"; }
