#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup-deps.sh"
# An up-to-date build says so in one line; dropping it leaves the game's own output alone on screen.
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DIDLE_BUILD_TESTS=OFF -DIDLE_BUILD_BENCH=OFF \
  | { grep -v '^ninja: no work to do\.$' || true; }
exec "$root/build-release/app/idle-life" "$@"
