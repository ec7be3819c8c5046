#!/usr/bin/env bash
# check-game-modes.sh <idle-life binary> [seconds]: plays the game headless for the given game time
# (default 60 s) in each game mode, from a fresh document folder whose remote-config.json selects
# the mode: the man world only, both worlds, and the character choice answered man and woman. A
# run fails when the game exits with an error or logs any line at error level; the lines are shown.
# The clock syncs with a time server on this machine (scripts/local-time-server.py): CI machines
# may have no network, and the game's own lines are what count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$1
seconds=${2:-60}
failed=0
port_file=$(mktemp)
python3 "$root/scripts/local-time-server.py" "$port_file" &
time_server=$!
trap 'kill "$time_server" 2>/dev/null || true; rm -f "$port_file"' EXIT
for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
[ -s "$port_file" ] || { echo "check-game-modes: the local time server did not start" >&2; exit 1; }
port=$(cat "$port_file")
run() {
  local name=$1 mode=$2 character=$3
  local data log rc=0
  data=$(mktemp -d)
  log="$data.log"
  printf '{"FemaleCharacter": %s}\n' "$mode" >"$data/remote-config.json"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$binary" --headless --seconds "$seconds" --data-dir "$data" \
    --character "$character" --time-server "127.0.0.1:$port" >"$log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ] || ! grep -qx 'Idle Life: error lines: 0' "$log"; then
    echo "check-game-modes: $name: exit status $rc" >&2
    if grep -q '^Idle Life: error lines: ' "$log"; then
      sed -n '/^Idle Life: error lines: /,$p' "$log" >&2
    else
      tail -n 30 "$log" >&2
    fi
    failed=1
  else
    echo "check-game-modes: $name: ${seconds} s without an error line"
  fi
  rm -rf "$data" "$log"
}
run "man only" 0 man
run "both worlds" 1 man
run "chosen as man" 2 man
run "chosen as woman" 2 woman
exit "$failed"
