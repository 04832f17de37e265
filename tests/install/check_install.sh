#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR under an unusual prefix, as a
# packager would, and checks what lands there: the binary, a menu entry and
# AppStream metadata that their validators accept, an icon of every size at
# that size, and a manual page that renders without a warning.
#
# usage: check_install.sh BUILD_DIR APP_ID VERSION BUILT_BINARY SIZE...
set -euo pipefail

build=$1 app_id=$2 version=$3 built=$4
shift 4
sizes=("$@")

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/opt/vaultmire-test
tree=$root$prefix
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a checker and fails on a non-zero exit or on anything it prints.
quiet() {
  local what=$1 out
  shift
  if ! out=$("$@" 2>&1) || [ -n "$out" ]; then
    fail "$what"
    printf '%s\n' "$out" >&2
  fi
}

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$tree/bin/vaultmire" ] || fail "no executable bin/vaultmire"
cmp -s "$built" "$tree/bin/vaultmire" || fail "bin/vaultmire is not the built binary"
stray=$(find "$root" -type f ! -path "$tree/*")
[ -z "$stray" ] || fail "files outside the prefix: $stray"

desktop=$tree/share/applications/$app_id.desktop
metainfo=$tree/share/metainfo/$app_id.metainfo.xml
manpage=$tree/share/man/man6/vaultmire.6.gz
for f in "$desktop" "$metainfo" "$manpage"; do
  [ -f "$f" ] || fail "missing ${f#"$tree"/}"
done

quiet "desktop-file-validate" desktop-file-validate "$desktop"
# --strict fails on every issue short of a pedantic hint; validate-tree also
# checks that the metainfo's launchable and icon are installed beside it.
strict_appstream() {
  local out
  if ! out=$(appstreamcli "$1" --no-net --strict --pedantic "$2" 2>&1); then
    fail "appstreamcli $1"
    printf '%s\n' "$out" >&2
  fi
}
strict_appstream validate "$metainfo"
strict_appstream validate-tree "$tree"

icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$app_id" ] || fail "the menu entry names icon '$icon', not $app_id"
for s in "${sizes[@]}"; do
  png=$tree/share/icons/hicolor/${s}x$s/apps/$app_id.png
  if [ ! -f "$png" ]; then
    fail "missing icon ${s}x$s"
    continue
  fi
  got=$(identify -format '%wx%h %[channels]' "$png")
  [ "${got%% *}" = "${s}x$s" ] || fail "icon ${s}x$s is ${got%% *}"
  [[ "$got" == *a* ]] || fail "icon ${s}x$s has no alpha channel ($got)"
done

zcat "$manpage" >"$root/vaultmire.6"
quiet "the manual page renders without warnings" \
  env LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$root/vaultmire.6"
grep -q '^\.SH OPTIONS' "$root/vaultmire.6" || fail "the manual page has no OPTIONS section"
grep -q "^\.TH VAULTMIRE 6 \"[A-Z][a-z]* [0-9]*\" \"Vaultmire $version\"" "$root/vaultmire.6" ||
  fail "the manual page's heading does not carry the release's date and version $version"
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "the metainfo has no release $version"
# Each screenshot the metainfo names is one `make art-shots` wrote, to be published there.
shots=$(dirname "$0")/../../dist/screenshots
for url in $(sed -n 's:.*<image[^>]*>\(.*\)</image>.*:\1:p' "$metainfo"); do
  [ -f "$shots/${url##*/}" ] || fail "no dist/screenshots/${url##*/} for the metainfo's $url"
done
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no default screenshot"
[ -f "$tree/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "missing the scalable icon"
grep -q '^StartupWMClass=vaultmire$' "$desktop" || fail "the menu entry names no StartupWMClass"

[ "$failures" -eq 0 ] || exit 1
echo "install tree under $prefix: all checks passed"
