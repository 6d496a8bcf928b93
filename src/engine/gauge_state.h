// The capacity gauge's fields, as StartGauge and UpdateGauge (gauge.h) set
// them and a view draws them.
#pragma once

#include <cstdint>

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

struct GaugeState {
  platform::Env* GaugeEnv = nullptr;  // where StartGauge asked
  std::uint8_t DriveNo = 0;           // A = 1
  std::int64_t MediaSize = -1;        // bytes; -1 when the query failed
  std::int64_t FreeSize = -1;
  GaugeColour BarColour = GaugeColour::Blue;
  int BarWidth = 0;
};

}  // namespace engine
