#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Dunro need,
# and the locales the tests run under. Does nothing for what is already there.
set -euo pipefail

# What building needs (compilers, headers, the tools that make the icons, manual
# pages and the package), what the program needs to run, and the tools only the
# tests, benchmarks, fuzzers and the tries under Xvfb use.
build=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev
  libsqlite3-dev libofx-dev
  librsvg2-bin dpkg-dev
)
run=(libqt6svg6 qt6-qpa-plugins qt6-translations-l10n)
test=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  locales sqlite3 file
  xvfb xauth x11-utils xdotool openbox trayer imagemagick fonts-dejavu-core fonts-liberation2
  hledger ledger
  desktop-file-utils appstream groff-base lintian
)
# "bash scripts/deps.sh build" installs only what building and running need.
packages=("${build[@]}" "${run[@]}")
[ "${1:-}" = build ] || packages+=("${test[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# As root the packages install directly; a user needs sudo for it.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
  if [ ${#missing[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
    echo "Missing: ${missing[*]}" >&2
    echo "Install them as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" != build ] || exit 0

# The tests run under a Spanish and an English locale; the number fields are
# also tested under Swiss German and French, which group digits with an
# apostrophe and a narrow no-break space.
need_gen=0
for loc in es_ES.UTF-8 en_US.UTF-8 de_CH.UTF-8 fr_FR.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc%%.*}\.utf-\?8$"; then
    $SUDO sed -i "s/^# *\(${loc} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${loc} UTF-8" /etc/locale.gen || echo "${loc} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    need_gen=1
  fi
done
[ "$need_gen" -eq 0 ] || $SUDO locale-gen >/dev/null
