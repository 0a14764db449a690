#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan, and runs them, one after the
# other, each for SECONDS.
# Usage: fuzz/run.sh [SECONDS] [TARGET]...   (in any order; default 60 seconds, every target)
# Targets: mac keys form_text project answers property. New inputs go to fuzz/findings/TARGET,
# not the corpus.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
targets=()
for arg in "$@"; do
  case $arg in
    '' | *[!0-9]*) targets+=("$arg") ;;
    *) seconds=$arg ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(mac keys form_text project answers property)
for target in "${targets[@]}"; do
  [ -d "$top/fuzz/corpus/$target" ] || { echo "fuzz/run.sh: no target $target" >&2; exit 2; }
done
"$top/scripts/install_packages.sh" "$top/scripts/packages.txt" "$top/fuzz/packages.txt"
build=$top/build-fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DQUORVEX_FUZZ=ON -DBUILD_TESTING=OFF -DQUORVEX_BENCH=OFF >/dev/null
for target in "${targets[@]}"; do
  cmake --build "$build" --target "${target}_fuzzer"
  mkdir -p "$top/fuzz/findings/$target"
  dict=()
  [ -f "$top/fuzz/$target.dict" ] && dict=(-dict="$top/fuzz/$target.dict")
  "$build/bin/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$top/fuzz/findings/$target/" \
    "${dict[@]}" "$top/fuzz/findings/$target" "$top/fuzz/corpus/$target"
done
