#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds everything again checked
# (AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors) in build-checked/ and
# runs the tests there too, so that a finding of either fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/setup.sh" "$top/build" -DQUORVEX_WERROR=ON
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs"

# The Debian package of the same build, which lintian must find free of errors.
"$top/scripts/package.sh" "$top/build"

checked=$top/build-checked
"$top/scripts/setup.sh" "$checked" -DQUORVEX_SANITIZE=ON -DQUORVEX_WERROR=ON
# The memory-limit tests cap the memory of a process or ask for more than any machine has; the
# sanitizers keep memory of their own and stop the program at a failed allocation.
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$checked" --output-on-failure \
  --parallel "$jobs" --label-exclude memory_limit
