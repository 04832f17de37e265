#!/usr/bin/env bash
# The direction of use between the folders of src/: app -> the rules ->
# platform, never back, and only the platform includes SDL, pixman or
# libpng. Fails naming each file and line whose include goes the wrong way,
# and each folder of src/ the lists below do not know.
#
# usage: check_direction.sh SRC_DIR
set -euo pipefail

src=${1:?usage: check_direction.sh SRC_DIR}
rules=(shell frontend world crew hostiles view hud ending)
known=(app platform "${rules[@]}")
failures=0

# Every include in FOLDER of one of the folders NAMES, as "file:line: text".
includes_of() {
  local folder=$1
  shift
  local names
  names=$(IFS='|'; echo "$*")
  grep -rnE --include='*.h' --include='*.cpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*($names)/" "$src/$folder" || true
}

report() {
  local why=$1 line
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    echo "src/${line#"$src"/}  <- $why" >&2
    failures=$((failures + 1))
  done
}

for dir in "$src"/*/; do
  name=$(basename "$dir")
  if [[ " ${known[*]} " != *" $name "* ]]; then
    echo "src/$name: a folder this check does not know: add it to the rules, app or platform" >&2
    failures=$((failures + 1))
  fi
done

for folder in "${rules[@]}"; do
  [ -d "$src/$folder" ] || continue
  report "the rules include the program around them (app/)" < <(includes_of "$folder" app)
done
if [ -d "$src/platform" ]; then
  report "the platform includes what is built on it" < <(includes_of platform app "${rules[@]}")
fi

# The libraries the platform wraps, included anywhere else.
for dir in "$src"/*/; do
  name=$(basename "$dir")
  [ "$name" != platform ] || continue
  report "only the platform includes SDL, pixman or libpng" < <(grep -rnE --include='*.h' --include='*.cpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](SDL2?/|SDL[_.]|pixman|png\.h)" "$dir" || true)
done

if [ "$failures" -gt 0 ]; then
  echo "$failures thing(s) against the direction app -> rules -> platform" >&2
  exit 1
fi
echo "the direction app -> rules -> platform holds in $src"
