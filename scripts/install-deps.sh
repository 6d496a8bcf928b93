#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when they are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  fonts-ipafont-gothic
  xvfb xauth imagemagick
  util-linux
  libsystemd-dev dbus-daemon
  exfat-fuse exfatprogs ntfs-3g e2fsprogs
  dpkg-dev lintian
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine locales
  clang libclang-rt-14-dev lld
)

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
ensure_japanese_locale
