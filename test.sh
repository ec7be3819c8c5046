#!/usr/bin/env bash
# Installs what is missing, builds everything (tests and benchmarks) and runs the whole test suite.
# Extra arguments go to ctest, e.g. ./test.sh -R Format
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${IDLE_BUILD_DIR:-$root/build}
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "$build" ${IDLE_CMAKE_ARGS:-}
cd "$build"
ctest --no-tests=error --output-on-failure --parallel "$(nproc)" "$@"
