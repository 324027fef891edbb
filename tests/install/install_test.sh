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
  share/man/es/man1/dunro.1.gz share/man/es/man1/dunro-cli.1.gz
  share/doc/dunro/copyright share/doc/dunro/changelog.gz
  share/bash-completion/completions/dunro-cli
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

# The manual pages, English in man1 and Spanish in man/es/man1: whole gzip files
# that troff reads without a warning, with the version and the one contact.
maintainer="Dunro developers <dunro@example.org>"
for lang in en es; do
  dir=$root/share/man/man1 synopsis=SYNOPSIS author=AUTHOR
  [ "$lang" = es ] && dir=$root/share/man/es/man1 synopsis=SINOPSIS author=AUTOR
  for page in dunro dunro-cli; do
    man=$dir/$page.1.gz
    gzip -t "$man" || { fail "$man is not gzip"; continue; }
    warnings=$(gzip -dc "$man" | preconv | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$lang/$page.1: $warnings"
    # Read whole first: grep -q would end a pipe early, which pipefail counts as failing.
    text=$(gzip -dc "$man")
    head -1 <<<"$text" | grep -q "Dunro $version" || fail "$lang/$page.1 does not carry version $version"
    grep -q "^\.SH $synopsis" <<<"$text" || fail "$lang/$page.1 has no $synopsis"
    grep -A1 "^\.SH $author" <<<"$text" | grep -qxF "$maintainer" || fail "$lang/$page.1 does not name $maintainer"
  done
  # Every command of dunro-cli has its entry in its manual page.
  commands=$(env -u DISPLAY "$root/bin/dunro-cli" --help | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p')
  [ -n "$commands" ] || fail "dunro-cli --help lists no command"
  text=$(gzip -dc "$dir/dunro-cli.1.gz")
  for command in $commands; do
    grep -qxF ".B ${command//-/\\-}" <<<"$text" ||
      fail "$lang/dunro-cli.1 does not describe the command $command"
  done
done

# The licence: the GPL's own text in the sources, a machine-readable copyright
# file naming it, the one contact in the metainfo, and an SPDX line heading
# every source file.
doc=$root/share/doc/dunro
[ ! -e /usr/share/common-licenses/GPL-3 ] || cmp -s /usr/share/common-licenses/GPL-3 "$source/LICENSE" ||
  fail "LICENSE is not the text of the GPL version 3"
head -1 "$doc/copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
for line in 'Upstream-Name: Dunro' "Upstream-Contact: $maintainer" 'Files: *' 'License: GPL-3+'; do
  grep -qxF "$line" "$doc/copyright" || fail "copyright lacks '$line'"
done
grep -qF '/usr/share/common-licenses/GPL-3' "$doc/copyright" || fail "copyright does not point to the licence's text"
grep -qxF '  <project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo names no project licence"
grep -qxF '  <update_contact>dunro@example.org</update_contact>' "$metainfo" || fail "metainfo has another contact"
missing=$(cd "$source" && for f in $(find src tests bench fuzz -name '*.cpp' -o -name '*.h'); do
  head -1 "$f" | grep -qxF '// SPDX-License-Identifier: GPL-3.0-or-later' || echo "$f"; done)
[ -z "$missing" ] || fail "source files without the SPDX line: $missing"

# The history: a Debian changelog of this version by the one contact.
gzip -t "$doc/changelog.gz" || fail "changelog.gz is not gzip"
if command -v dpkg-parsechangelog >/dev/null; then
  gzip -dc "$doc/changelog.gz" >"$dest/changelog"
  [ "$(dpkg-parsechangelog -l "$dest/changelog" -S Version)" = "$version" ] || fail "changelog is not of version $version"
  [ "$(dpkg-parsechangelog -l "$dest/changelog" -S Maintainer)" = "$maintainer" ] || fail "changelog is by another contact"
  rm -f "$dest/changelog"
fi

# The bash completion: what pressing Tab offers, read from the program's tables
# and, for names, from the file.
completion=$root/share/bash-completion/completions/dunro-cli
bash -n "$completion" || fail "the completion is not valid bash"
book=$dest/book.db
if command -v sqlite3 >/dev/null; then
  sqlite3 "$book" "CREATE TABLE ACCOUNTS (ID_PARENT INTEGER, ID INTEGER PRIMARY KEY, NAME TEXT, SHORTCUT1 INTEGER,
    SHORTCUT2 INTEGER, ID_CUR INTEGER, RPLUS INTEGER, RMINUS INTEGER);
    CREATE TABLE DUNRO (ID INTEGER PRIMARY KEY, ID_DATE TEXT, ACCOUNT_FROM INTEGER, ACCOUNT_TO INTEGER, AMOUNT REAL, OBS TEXT);
    CREATE TABLE CURRENCIES (ID INTEGER PRIMARY KEY, NAME TEXT, ABR TEXT, DEFAULT_CUR INTEGER, CONVERSION REAL);
    INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0);
    INSERT INTO ACCOUNTS VALUES (0, 1, 'Banco', 0, 0, 1, 0, 0), (0, 2, 'Caja Fuerte', 0, 0, 1, 0, 0), (0, 3, 'Comida', 0, 0, 1, 0, 1);"
  # The words on the line (the last one being typed) and what Tab offers, one per line.
  cases=(
    "dunro-cli st|stats"
    "dunro-cli --format j|json"
    "dunro-cli --db $book journal --f|--filter --format"
    "dunro-cli --db $book journal --filter x --f|--filter --format"
    "dunro-cli --db $book stats --account Ca|Caja\\ Fuerte"
    "dunro-cli --db=$book stats --account C|Caja\\ Fuerte Comida"
    "dunro-cli --db $book balances --currency E|EUR Euro"
    "dunro-cli stats --group M|Mes"
    "dunro-cli stats --from |"
    "dunro-cli --bogus|"
  )
  for case in "${cases[@]}"; do
    line=${case%%|*} want=${case#*|}
    read -r -a words <<<"$line"
    [ "${line: -1}" != " " ] || words+=("")
    got=$(PATH="$root/bin:$PATH" bash -c '
      source "$1"; shift
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _dunro_cli
      [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$completion" "${words[@]}")
    got=${got% }
    [ "$got" = "$want" ] || fail "completing '$line' offered '$got', not '$want'"
  done
  out=$(PATH="$root/bin:$PATH" bash -c 'source "$1"; COMP_WORDS=(dunro-cli ""); COMP_CWORD=1; _dunro_cli; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion")
  for command in $commands; do grep -qxF "$command" <<<"$out" || fail "completion does not offer the command $command"; done
  ! grep -q __complete <<<"$out" || fail "completion offers the hidden command"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "installed files checked: ${#expected[@]}"
