#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in build/package: a release build with Debian's
# hardening flags, stripped by cpack, then checked by lintian when it is there.
# Prints where the package is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DDUNRO_HARDEN=ON -DDUNRO_TESTS=OFF -DDUNRO_BENCH=OFF >/dev/null
cmake --build build/package -j "${JOBS:-4}"
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/dunro_*_*.deb | head -1)
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb"
fi
echo "Package: $deb"
