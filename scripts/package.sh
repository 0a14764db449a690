#!/usr/bin/env bash
# Makes the Debian package of a build and checks it with lintian, failing on any error it
# reports (warnings and notes are shown, not fatal).
# Usage: scripts/package.sh [BUILD_DIR]   (default: build; the package lands in BUILD_DIR/package)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$build/package

rm -rf "$out"
cmake --build "$build" --parallel "$(nproc)"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out"
shopt -s nullglob
debs=("$out"/quorvex_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package: expected one package in $out, found ${#debs[@]}" >&2; exit 1; }
echo "package: ${debs[0]}"
dpkg-deb --info "${debs[0]}"
lintian --fail-on error "${debs[0]}"
