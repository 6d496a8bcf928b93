#!/usr/bin/env bash
# Renders every window offscreen to PNG, by default into docs/windows/.
#   scripts/render-windows.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/windows}"
build="${MURAVELT_BUILD_DIR:-build}"
cmake --preset linux -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target muravelt_render_windows
QT_QPA_PLATFORM=offscreen "$build/tools/render_windows/muravelt_render_windows" "$out"
