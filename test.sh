#!/usr/bin/env bash
# Installs what is missing, builds the tests in a Debug tree (shared libraries, line tables) and
# runs the test suite but the slow tests (ctest label `slow`). Extra arguments go to ctest, e.g.
# ./test.sh -R Format; a label given there (-L, -LE) replaces the default, e.g. ./test.sh -L slow
# runs only the slow ones; IDLE_SLOW_TESTS=ON ./test.sh runs them with all the others.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${IDLE_BUILD_DIR:-$root/build}
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "$build" ${IDLE_CMAKE_ARGS:-}
labels=(-LE slow)
if [ "${IDLE_SLOW_TESTS:-OFF}" = "ON" ]; then labels=(); fi
for arg in "$@"; do
  case "$arg" in
    -L*|--label-regex*|--label-exclude*) labels=() ;;
  esac
done
cd "$build"
ctest --no-tests=error --output-on-failure --parallel "$(nproc)" "${labels[@]}" "$@"
