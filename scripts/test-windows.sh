#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64 into build-win64/ and runs
# their tests under Wine, in a private prefix with the Japanese code page
# and a time zone that keeps daylight saving. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-phase.sh

build=build-win64
phase_begin windows "$build" "$@" || exit 0
phase_build

# The same as the windows test preset's environment.
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEARCH=win64 WINEDEBUG=-all
# No offer to install Mono or Gecko while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# ANSI code page 932, as on a Japanese Windows.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export TZ=Europe/Berlin

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
  # The server wineboot started must be gone before a persistent one starts.
  wineserver -w
fi
# Drive letters with a kind and a label. Wine's mount manager reads both
# only when it starts, for the letters it finds then: so they are made here,
# each leading to a folder that the tests empty and fill (temp_drives_win32).
# Letters the tests make later are fixed drives without a label.
drives="$PWD/$build/wine-drives"
export MURAVELT_WINE_DRIVES="$drives"
rm -rf "$drives"
preset() {  # letter, kind under HKLM\Software\Wine\Drives, label
  mkdir -p "$drives/$1"
  [ -z "$3" ] || printf '%s\n' "$3" >"$drives/$1/.windows-label"
  ln -sfn "$drives/$1" "$WINEPREFIX/dosdevices/$1:"
  printf '"%s:"="%s"\r\n' "$1" "$2"
}
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[-HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\r\n'
  preset e floppy ""
  preset h hd "DATA"
  preset m ramdisk "アA Disk"
  preset n network ""
  preset r cdrom "CDROM"
} >"$build/wine-drives.reg"
if ! cmp -s "$build/wine-drives.reg" "$WINEPREFIX/muravelt-drives.reg"; then
  wine reg import "$build/wine-drives.reg" </dev/null >/dev/null 2>&1
  wineserver -w
  cp "$build/wine-drives.reg" "$WINEPREFIX/muravelt-drives.reg"
fi

# One server for every test: without it each test pays for a start.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# The window tests: a display (Xvfb when there is none), "ＭＳ ゴシック" and
# "ＭＳ Ｐゴシック" drawn with the IPA fonts, and Marlett for the caption
# buttons.
if [ -z "${DISPLAY:-}" ]; then
  source scripts/start-xvfb.sh
  trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
fi
source scripts/wine-japanese-fonts.sh "$build"

# Before the first test: Wine's services hold a pipe of the first program,
# which would hang ctest while it waits for the test's output.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true

# ctest lists these tests by running them under Wine: only after the set-up.
phase_selected || exit 0
# The drive letters belong to the whole prefix: one test at a time, even
# when the arguments ask for more.
ctest --preset windows "$@" -j1
