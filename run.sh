#!/usr/bin/env bash
# Builds the program and starts it. Its settings file (muravelt.pm), log
# (Muravelt.log, Muravelt.pad) and optional drives.conf live next to the
# executable, in build/src/ui/qt/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --window
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target muravelt
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
muravelt: no display to show the windows on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start it on a virtual display instead:
    xvfb-run -a ./run.sh
or, to look at it, start Xvfb yourself and point DISPLAY at it.
MSG
  exit 2
fi
exec build/src/ui/qt/muravelt "$@"
