// The capacity gauge as a model: medium size, free size, bar colour and
// width for a frame of a given width. Drawing is left to the view.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gauge_state.h"
#include "platform/env.h"

namespace engine {

// The designed width of the gauge frame.
constexpr int kGaugeFrameWidth = 200;

// At the window's show: DriveNo from drivePath (the backup drive, or a
// restore's target), MediaSize and FreeSize queried through env, which the
// gauge keeps for UpdateGauge, colour blue, then UpdateGauge.
void StartGauge(platform::Env* env, const std::string& drivePath, GaugeState& state,
                int frameWidth = kGaugeFrameWidth);

// After every entry: FreeSize queried again; the colour turns yellow above
// 70 % used and red from 90 % (never back); BarWidth = used * frameWidth /
// MediaSize rounded half to even. A size of 0 or less gives width 0.
void UpdateGauge(GaugeState& state, int frameWidth = kGaugeFrameWidth);

// The drive number (A = 1) of a drive path or of a drive such as "e:".
std::uint8_t DriveNumberOf(const std::string& drivePath);

// Total and free bytes of drive number driveNo (A = 1); -1 when the query
// fails.
std::int64_t DriveTotalBytes(platform::Env* env, std::uint8_t driveNo);
std::int64_t DriveFreeBytes(platform::Env* env, std::uint8_t driveNo);

}  // namespace engine
