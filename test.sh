#!/usr/bin/env bash
# Installs what is missing, builds everything (tests and benchmarks) and runs the whole test suite.
# Extra arguments go to ctest, e.g. ./test.sh -R Format
# The tests labelled `slow` (whole days of the pacing tool, meant for a Release tree) are left out
# unless IDLE_SLOW_TESTS=1.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${IDLE_BUILD_DIR:-$root/build}
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "$build" ${IDLE_CMAKE_ARGS:-}
cd "$build"
skip_slow=(-LE slow)
[ "${IDLE_SLOW_TESTS:-0}" = 1 ] && skip_slow=()
ctest --no-tests=error --output-on-failure --parallel "$(nproc)" "${skip_slow[@]}" "$@"
