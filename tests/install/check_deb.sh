#!/usr/bin/env bash
# Makes the Debian package of a build as `make deb` does, unpacks it into a
# scratch root and plays from there: the binary in /usr/games, the
# documents Debian wants, dependencies found from what the binary links,
# no lintian error, and an installed copy that answers --version, plays a
# demo and keeps nothing beside itself.
#
# usage: check_deb.sh BUILD_DIR VERSION DEMO
set -euo pipefail

build=$1 version=$2 demo=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name "vaultmire_${version}_*.deb" | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no vaultmire_${version}_*.deb made" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpng16-16 libpixman-1-0 libc6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"

root=$work/root
dpkg -x "$deb" "$root"
game=$root/usr/games/vaultmire
[ -x "$game" ] || fail "no /usr/games/vaultmire"
[ ! -e "$root/usr/bin" ] || fail "the package has a /usr/bin"
readelf -S "$game" | grep -q '\.symtab' && fail "the binary is not stripped"
for doc in copyright changelog.gz; do
  [ -f "$root/usr/share/doc/vaultmire/$doc" ] || fail "no /usr/share/doc/vaultmire/$doc"
done
zcat "$root/usr/share/doc/vaultmire/changelog.gz" | head -n 1 | grep -q "^vaultmire ($version) " ||
  fail "the changelog does not begin with version $version"
grep -q 'All rights reserved' "$root/usr/share/doc/vaultmire/copyright" || fail "copyright keeps no rights"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/org.vaultmire.vaultmire.svg" ] || fail "no scalable icon"

if command -v lintian >/dev/null; then
  lintian --allow-root "$deb" >"$work/lintian.log" 2>&1 || true
  if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian errors"
    grep '^E: ' "$work/lintian.log" >&2
  fi
fi

# The installed copy, played as a player's own: settings go to the config
# folder, nothing is kept beside the binary.
home=$work/home
mkdir -p "$home"
run() { env -i PATH=/usr/bin:/bin HOME="$home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$@"; }
[ "$(run "$game" --version)" = "Vaultmire $version" ] || fail "--version is not Vaultmire $version"
run "$game" --timedemo "$demo" --renderer software >"$work/timedemo.log" 2>&1 || fail "the timedemo failed"
grep -q '^timedemo: ' "$work/timedemo.log" || { fail "the timedemo printed no summary"; cat "$work/timedemo.log" >&2; }
beside=$(find "$root/usr/games" -mindepth 1 ! -name vaultmire)
[ -z "$beside" ] || fail "files beside the installed binary: $beside"

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb"): all checks passed"
