#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup-deps.sh"
# An up-to-date build says so in a line or two (the glob re-check, "no work to do"); dropping them
# leaves the game's own output alone on screen.
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DIDLE_BUILD_TESTS=OFF -DIDLE_BUILD_BENCH=OFF \
  | { grep -v -e '^ninja: no work to do\.$' -e '^\[0/2\] Re-checking globbed directories\.\.\.$' || true; }
exec "$root/build-release/app/idle-life" "$@"
