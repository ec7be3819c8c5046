#!/usr/bin/env bash
# build.sh <build-dir> [cmake options...]: configures (once) and builds one tree with Ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
# A sanitizer build of the larger sources needs about 1.5 GB per compiler: take no more jobs than
# the free memory carries, so that a busy machine slows the build instead of killing it.
jobs=$(nproc)
avail_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
if [ "${avail_kb:-0}" -gt 0 ]; then
  by_memory=$(( avail_kb / 1500000 ))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
cmake --build "$dir" --parallel "$jobs"
