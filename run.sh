#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DIDLE_BUILD_TESTS=OFF -DIDLE_BUILD_BENCH=OFF
exec "$root/build-release/app/idle-life" "$@"
