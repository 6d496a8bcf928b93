#!/usr/bin/env bash
# Photographs every Win32 window under Wine, by default into
# docs/windows/win32/:
#   scripts/render-windows-win32.sh [output folder]
# Each window is shown on a Wine desktop (which draws the title bars without
# a window manager) on a private Xvfb display and cut out of a picture of
# the screen (imagemagick's import). Its own prefix, build-win64/render-prefix,
# with e: as the example's medium.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/windows/win32}"
build=build-win64
cmake --preset windows >/dev/null
cmake --build "$build" -j"$(nproc)" --target muravelt_render_windows_win32
tool="$PWD/$build/tools/render_windows_win32/muravelt_render_windows_win32.exe"

export WINEPREFIX="$PWD/$build/render-prefix"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Europe/Berlin
scratch=$(mktemp -d)
mkdir -p "$out" "$scratch/e"

source scripts/start-xvfb.sh
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
source scripts/wine-japanese-fonts.sh "$scratch"
ln -sfn "$scratch/e" "$WINEPREFIX/dosdevices/e:"

for name in form1-main form2-drive form3-editor form4-picker form5-backup form6-help message-warning error-report; do
  rm -f "$scratch/rect"
  wine explorer /desktop=muravelt,1024x768 "$(winepath -w "$tool")" "$name" \
    "$(winepath -w "$scratch/rect")" </dev/null >/dev/null 2>&1 &
  shown=$!
  for _ in $(seq 600); do
    [ -s "$scratch/rect" ] && break
    sleep 0.1
  done
  sleep 0.5
  read -r x y width height <"$scratch/rect"
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$out/$name.png"
  echo "wrote $out/$name.png"
  wineserver -k 2>/dev/null || true
  wait "$shown" || true
done
rm -f "$WINEPREFIX/dosdevices/e:"
