#!/usr/bin/env bash
# fuzz/run.sh [seconds]: builds the fuzz targets with clang and libFuzzer in build-fuzz/ and runs
# each one for the given time (default 30 s) from its seed corpus in fuzz/corpus/<target>/. New
# inputs the fuzzer keeps go to build-fuzz/corpus/<target>/, never into the repository. A crash, a
# failed check or a sanitizer report stops with a non-zero status and leaves the input that
# caused it in build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
dir="$root/build-fuzz"
"$root/scripts/setup-deps.sh" --fuzz
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DIDLE_FUZZ=ON -DIDLE_BUILD_TESTS=OFF -DIDLE_BUILD_BENCH=OFF ${IDLE_CMAKE_ARGS:-} >/dev/null
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --build "$dir" --parallel "$jobs" --target fuzz_all
mkdir -p "$dir/findings"
for seeds in "$root"/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  work="$dir/corpus/$name"
  mkdir -p "$work"
  echo "fuzz: $name for ${seconds} s"
  # Leaks are reported by the sanitizer build of the tests; here they would only slow each run.
  ASAN_OPTIONS=detect_leaks=0 "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/$name-" "$work" "$seeds"
done
echo "fuzz: every target ran for ${seconds} s without a finding"
