#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing.
# Uses sudo when not run as root.
#   scripts/install-deps.sh [GROUP]...   (no group: build)
# Each group is one list below; a make target asks for the groups it uses.
set -euo pipefail

# Building and playing the game: make run, make build, make art-shots.
build=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libpng-dev zlib1g-dev libpixman-1-dev libx11-dev libenet-dev)
# The tests and their tools: make test (with build), soak, demos.
test=(googletest libgtest-dev libebur128-dev
  xvfb xdotool openbox wmctrl x11-utils imagemagick x11-xkb-utils xkb-data
  desktop-file-utils appstream groff-base lintian)
# The asset generator: make assets, make contact-sheet.
assets=(libcairo2-dev libfreetype-dev)
# The frame cost benchmarks: make bench.
bench=(libbenchmark-dev)
# libFuzzer: make fuzz.
fuzz=(clang libclang-rt-14-dev)
# The Debian package: make deb.
deb=(lintian)
# Network play through a slow, lossy link between namespaces: make nettest.
nettest=(iproute2 nftables vde-switch vde-wirefilter)

[ $# -eq 0 ] && set -- build
packages=()
for group in "$@"; do
  case "$group" in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    assets) packages+=("${assets[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    deb) packages+=("${deb[@]}") ;;
    nettest) packages+=("${nettest[@]}") ;;
    *) echo "install-deps: unknown group '$group' (build, test, assets, bench, fuzz, deb, nettest)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# apt shows its progress; another install running waits up to ten minutes.
$sudo apt-get -o DPkg::Lock::Timeout=600 update
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
