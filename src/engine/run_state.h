// The fields of one backup window's run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Env;
}

namespace engine {

// Gauge colours as COLORREF values (0x00BBGGRR).
enum class GaugeColour : std::uint32_t {
  Blue = 0xFF0000,
  Yellow = 0x00FFFF,
  Red = 0x0000FF,
};

constexpr int kCopyBufferSize = 16384;

struct RunState {
  platform::Env* GaugeEnv = nullptr;  // where StartGauge asked
  std::uint8_t DriveNo = 0;     // A = 1
  std::int64_t MediaSize = -1;  // bytes; -1 when the query failed
  std::int64_t FreeSize = -1;
  std::int32_t Depth = 0;
  bool AbortFlag = false;
  // Set when a copy could not be written whole (the medium is full): the
  // run stops as after an abort. WriteFailure holds the report line.
  bool WriteFailed = false;
  std::string WriteFailure;
  // Set once the report holds a line of an entry that was not backed up.
  bool SomeNotBackedUp = false;
  // Set by WriteRunLog once the abort marker is in the report.
  bool AbortMarked = false;

  GaugeColour BarColour = GaugeColour::Blue;
  int BarWidth = 0;

  // Allocated once with the state; every copy reuses it.
  std::unique_ptr<char[]> CopyBuffer{new char[kCopyBufferSize]};

  bool Stopped() const { return AbortFlag || WriteFailed; }

  // Clears what a previous run left (depth, stop and log marks) for a new
  // run; the gauge is set again by StartGauge.
  void ResetForRun() {
    Depth = 0;
    AbortFlag = false;
    WriteFailed = false;
    WriteFailure.clear();
    SomeNotBackedUp = false;
    AbortMarked = false;
  }
};

}  // namespace engine
