#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of the build with cpack and checks it as a
# distribution would: its files, its maintainer, stripped programs and, for a
# build with Debian's hardening flags, PIE, relro, bindnow and fortify; then
# lintian, which must report no error and no warning. Skipped (77) without
# lintian. Arguments: build folder, project version, whether the build is
# hardened (ON or OFF).
set -uo pipefail
build=$1 version=$2 hardened=$3
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/dunro_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "no package made"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = dunro ] || fail "the package is not named dunro"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is not of version $version"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Dunro developers <dunro@example.org>" ] ||
  fail "maintainer is '$(dpkg-deb -f "$deb" Maintainer)'"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/dunro ./usr/bin/dunro-cli ./usr/share/doc/dunro/copyright ./usr/share/doc/dunro/changelog.gz \
            ./usr/share/bash-completion/completions/dunro-cli ./usr/share/man/man1/dunro-cli.1.gz \
            ./usr/share/man/es/man1/dunro-cli.1.gz; do
  grep -qxF "$path" <<<"$files" || fail "the package lacks $path"
done

dpkg-deb -x "$deb" "$work/root"
for program in dunro dunro-cli; do
  binary=$work/root/usr/bin/$program
  file -b "$binary" | grep -q ', stripped' || fail "$program is not stripped: $(file -b "$binary")"
  [ "$hardened" = ON ] || continue
  # Read whole first: grep -q would end the pipe early, which pipefail counts as failing.
  header=$(readelf -h "$binary") segments=$(readelf -lW "$binary") dynamic=$(readelf -dW "$binary")
  symbols=$(readelf -W --dyn-syms "$binary")
  grep -q 'Type:.*DYN' <<<"$header" || fail "$program is not PIE"
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no relro"
  grep -Eq 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "$program is not bound now"
  grep -Eq '__[a-z]+_chk@' <<<"$symbols" || fail "$program uses no fortified function"
done

# A build without the hardening flags (the sanitizer build of the tests) is
# checked for everything else.
suppress=()
[ "$hardened" = ON ] ||
  suppress=(--suppress-tags hardening-no-relro,hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-pie)
# lintian leaves a cache file of its own in the temporary folder: it goes with the work folder.
out=$(TMPDIR=$work lintian --fail-on error,warning "${suppress[@]}" "$deb" 2>&1) || fail "lintian: $out"
out=$(grep -v 'running with root privileges' <<<"$out")
[ -z "$out" ] || echo "lintian notes: $out"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "package checked: $(basename "$deb")"
