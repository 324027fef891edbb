#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Dunro and dunro-cli and starts Dunro. Arguments
# go to the program (for example: --db /path/to/Dunro.db, or MIN to start in the tray).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNRO_HARDEN=ON \
      -DDUNRO_TESTS=OFF -DDUNRO_BENCH=OFF >/dev/null
cmake --build build/release -j "${JOBS:-4}" --target dunro dunro-cli
echo "Built: $PWD/build/release/dunro and $PWD/build/release/dunro-cli"
exec build/release/dunro "$@"
