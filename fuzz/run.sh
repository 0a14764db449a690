#!/usr/bin/env bash
# Builds the preprocessor's fuzz target with clang, libFuzzer, ASan and UBSan, and runs it.
# Usage: fuzz/run.sh [SECONDS]   (default 60). New inputs go to fuzz/findings/, not the corpus.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$top/scripts/install_packages.sh" "$top/scripts/packages.txt" "$top/fuzz/packages.txt"
build=$top/build-fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DQUORVEX_FUZZ=ON -DBUILD_TESTING=OFF -DQUORVEX_BENCH=OFF >/dev/null
cmake --build "$build" --target mac_fuzzer
mkdir -p "$top/fuzz/findings/mac"
"$build/bin/mac_fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -dict="$top/fuzz/mac.dict" "$top/fuzz/findings/mac" "$top/fuzz/corpus/mac"
