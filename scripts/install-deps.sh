#!/usr/bin/env bash
# Installs the Debian packages that are missing, with sudo when not run as
# root:
#   scripts/install-deps.sh           everything the builds and the tests need
#   scripts/install-deps.sh --window  only what building and starting the
#                                     window needs (./run.sh)
set -euo pipefail

# The build of build/, which ./run.sh shares with the tests (so GoogleTest
# too), the Qt windows and their font, sd-bus for the tray's notices and
# safe removal; Xvfb for a machine without a display.
window_packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libsystemd-dev
  fonts-ipafont-gothic
  xvfb xauth
)
# The other test phases (sanitizers, clang and fuzzing, Wine), the package
# checks and the removable-media tests.
test_packages=(
  ccache
  imagemagick
  util-linux
  dbus-daemon
  exfat-fuse exfatprogs ntfs-3g e2fsprogs
  dpkg-dev lintian appstream bash-completion
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine locales
  clang libclang-rt-14-dev lld
)

window_only=0
case ${1-} in
  --window) window_only=1 ;;
  "") ;;
  *) echo "usage: scripts/install-deps.sh [--window]" >&2; exit 2 ;;
esac
packages=("${window_packages[@]}")
[ "$window_only" = 1 ] || packages+=("${test_packages[@]}")

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi

# The Windows tests run Wine with the Japanese locale (ANSI code page 932).
# Listed in /etc/locale.gen, so that an upgrade of the locales package keeps it.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' && return 0
  if ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ja_JP.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "$window_only" = 1 ] || ensure_japanese_locale
