#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" "$top/build"
ctest --test-dir "$top/build" --output-on-failure --parallel "$(nproc)"

# The Debian package of the same build, which lintian must find free of errors.
"$top/scripts/package.sh" "$top/build"
