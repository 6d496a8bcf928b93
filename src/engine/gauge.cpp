#include "engine/gauge.h"

#include <cmath>

namespace engine {

namespace {

// Sectors per cluster x bytes per sector x clusters, in 64 bits so that a
// medium above 2 GB still reads right; -1 when the query fails.
std::int64_t DriveBytes(platform::Env* env, std::uint8_t driveNo, bool freeOnly) {
  if (driveNo < 1 || driveNo > 26) return -1;
  platform::DiskSpace space;
  const char letter = static_cast<char>('a' + driveNo - 1);
  if (!env->GetDiskSpace(letter, &space)) return -1;
  const std::uint64_t clusterBytes =
      std::uint64_t{space.sectorsPerCluster} * space.bytesPerSector;
  return static_cast<std::int64_t>(
      clusterBytes * (freeOnly ? space.freeClusters : space.totalClusters));
}

}  // namespace

std::int64_t DriveTotalBytes(platform::Env* env, std::uint8_t driveNo) {
  return DriveBytes(env, driveNo, false);
}

std::int64_t DriveFreeBytes(platform::Env* env, std::uint8_t driveNo) {
  return DriveBytes(env, driveNo, true);
}

std::uint8_t DriveNumberOf(const std::string& drivePath) {
  return drivePath.empty() ? 0 : static_cast<std::uint8_t>((drivePath[0] & 0x5F) - 64);
}

void StartGauge(platform::Env* env, const std::string& drivePath, GaugeState& state,
                int frameWidth) {
  state.GaugeEnv = env;
  state.DriveNo = DriveNumberOf(drivePath);
  state.MediaSize = DriveTotalBytes(env, state.DriveNo);
  state.FreeSize = DriveFreeBytes(env, state.DriveNo);
  state.BarColour = GaugeColour::Blue;
  UpdateGauge(state, frameWidth);
}

void UpdateGauge(GaugeState& state, int frameWidth) {
  state.FreeSize = DriveFreeBytes(state.GaugeEnv, state.DriveNo);
  // A size that reads as 0 (or failed) has no share to show.
  if (state.MediaSize <= 0) {
    state.BarWidth = 0;
    return;
  }
  const auto used = static_cast<double>(state.MediaSize - state.FreeSize);
  const auto size = static_cast<double>(state.MediaSize);
  const double ratio = used / size;
  if (ratio > 0.7) state.BarColour = GaugeColour::Yellow;
  if (ratio >= 0.9) state.BarColour = GaugeColour::Red;
  // nearbyint rounds halves to even under the default rounding mode.
  state.BarWidth = static_cast<int>(std::nearbyint(used * frameWidth / size));
}

}  // namespace engine
