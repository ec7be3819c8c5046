#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
# The player's game is built without the developer tools in build-release/; IDLE_DEVTOOLS=ON
# builds the developer game (cheat panel, tool menu, editor substitutes) in build-dev/.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup-deps.sh"
if [ "${IDLE_DEVTOOLS:-OFF}" = "ON" ]; then
  build="$root/build-dev"
  devtools=ON
else
  build="$root/build-release"
  devtools=OFF
fi
# An up-to-date build says so in a line or two (the glob re-check, "no work to do"); dropping them
# leaves the game's own output alone on screen.
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DIDLE_BUILD_TESTS=OFF -DIDLE_BUILD_BENCH=OFF \
  -DIDLE_DEVTOOLS=$devtools \
  | { grep -v -e '^ninja: no work to do\.$' -e '^\[0/2\] Re-checking globbed directories\.\.\.$' || true; }
exec "$build/app/idle-life" "$@"
