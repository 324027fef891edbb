#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks every installed file:
# the exact list, and what each one must be for a desktop to use it.
# Arguments: build folder, source folder, project version.
set -uo pipefail
build=$1 source=$2 version=$3

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR=$dest cmake --install "$build" --prefix /usr >"$dest.log" 2>&1 || { cat "$dest.log"; rm -f "$dest.log"; exit 1; }
rm -f "$dest.log"
root=$dest/usr

id=org.dunro.Dunro
sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/dunro bin/dunro-cli
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/dunro.svg
  share/man/man1/dunro.1.gz share/man/man1/dunro-cli.1.gz
)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/dunro.png"); done

# Nothing missing and nothing more.
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | sort) ||
  fail "installed files differ from the list (< missing, > unexpected)"
[ -z "$(cd "$dest" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside /usr"

# The programs run and say their version; --help needs no display.
for program in dunro dunro-cli; do
  [ -x "$root/bin/$program" ] || fail "$program is not executable"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/$program" --version 2>&1)
  [ "$out" = "$program $version" ] || fail "$program --version printed '$out'"
done
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/dunro" --help | grep -q -- '--db ARCHIVO' ||
  fail "dunro --help does not explain --db"

# The menu entry.
desktop=$root/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
for line in 'Type=Application' 'Exec=dunro' 'Icon=dunro' 'Categories=Office;Finance;' 'Terminal=false'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done
for key in Name GenericName Comment; do
  grep -q "^$key=." "$desktop" || fail "desktop entry has no English $key"
  grep -q "^$key\[es\]=." "$desktop" || fail "desktop entry has no Spanish $key"
done

# The software-centre description, its release the one built, naming the entry above.
metainfo=$root/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launches another entry"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"

# The icon: the application's own picture, and a PNG of the named size at each size.
cmp -s "$source/src/res/icon128.svg" "$root/share/icons/hicolor/scalable/apps/dunro.svg" ||
  fail "scalable icon is not the application picture"
for s in "${sizes[@]}"; do
  png=$root/share/icons/hicolor/${s}x${s}/apps/dunro.png
  [ "$(od -An -c -j1 -N3 "$png" 2>/dev/null | tr -d ' ')" = "PNG" ] || { fail "$png is not a PNG"; continue; }
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png")
  width=$(( (w3 << 24) | (w2 << 16) | (w1 << 8) | w0 )) height=$(( (h3 << 24) | (h2 << 16) | (h1 << 8) | h0 ))
  [ "$width" = "$s" ] && [ "$height" = "$s" ] || fail "$png is ${width}x${height}"
done

# The manual pages: whole gzip files that troff reads without a warning, with the version.
for page in dunro dunro-cli; do
  man=$root/share/man/man1/$page.1.gz
  gzip -t "$man" || { fail "$man is not gzip"; continue; }
  warnings=$(gzip -dc "$man" | preconv | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  gzip -dc "$man" | head -1 | grep -q "Dunro $version" || fail "$page.1 does not carry version $version"
  gzip -dc "$man" | grep -q '^\.SH SINOPSIS' || fail "$page.1 has no synopsis"
done

# Every command of dunro-cli has its entry in its manual page.
commands=$(env -u DISPLAY "$root/bin/dunro-cli" --help | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p')
[ -n "$commands" ] || fail "dunro-cli --help lists no command"
for command in $commands; do
  gzip -dc "$root/share/man/man1/dunro-cli.1.gz" | grep -qxF ".B ${command//-/\\-}" ||
    fail "dunro-cli.1 does not describe the command $command"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "installed files checked: ${#expected[@]}"
