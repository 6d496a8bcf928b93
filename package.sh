#!/usr/bin/env bash
# Builds a Release of the program in build-package/ and makes the Debian
# package dist/muravelt_<version>_amd64.deb. Install it with
#     sudo apt install ./dist/muravelt_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Debian's hardening flags; CMake reads them from the environment when it
# first configures build-package/.
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DMURAVELT_BUILD_TESTS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# Only what the package holds, not the benchmark and picture tools.
cmake --build build-package -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target muravelt muravelt-cli muravelt_package_docs
rm -rf build-package/cpack
cpack --config build-package/CPackConfig.cmake -B build-package/cpack >/dev/null
mkdir -p dist
for deb in build-package/cpack/*.deb; do
  cp "$deb" dist/
  echo "dist/$(basename "$deb")"
done
