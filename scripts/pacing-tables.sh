#!/bin/sh
# Regenerates the pacing tables of content/README.md from the pacing tool, or with --check fails
# when the README's tables differ from what the tool prints now.
#
#   scripts/pacing-tables.sh [--check] [<pacing binary>]   (default build-release/tools/pacing)
#
# Each table sits between a line "<!-- pacing: <arguments> -->" and a line "<!-- /pacing -->"; the
# arguments are the tool's (--world, --policy, --hours and the power-up options). The runs of one
# table go in parallel (PACING_JOBS at a time, 4 by default), one process per world and player,
# and their rows are joined in the table's order.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
tool=${1:-$root/build-release/tools/pacing}
readme=${PACING_README:-$root/content/README.md}
jobs=${PACING_JOBS:-4}
[ -x "$tool" ] || { echo "pacing tool not found: $tool (build the target pacing)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# One table from the runs listed in $work/list.args ("index world player folder options" a line):
# the header once, then the rows in the list's order.
table() {
    rm -f "$work"/row.* "$work/failed"
    # shellcheck disable=SC2016
    xargs -P "$jobs" -L 1 sh -c 'n=$1 w=$2 p=$3 dir=$4; shift 4; "$0" --world "$w" --policy "$p" "$@" --summary > "$dir/row.$n" || echo failed > "$dir/failed"' \
        "$tool" < "$work/list.args"
    if [ -e "$work/failed" ]; then echo "a pacing run failed" >&2; exit 1; fi
    n=$(wc -l < "$work/list.args")
    head -n 2 "$work/row.1"
    i=1
    while [ "$i" -le "$n" ]; do
        tail -n +3 "$work/row.$i"
        i=$((i + 1))
    done
}

out=$work/README.md
: > "$out"
skipping=0
while IFS= read -r line || [ -n "$line" ]; do
    case $line in
        "<!-- pacing: "*" -->")
            printf '%s\n' "$line" >> "$out"
            set -- $(printf '%s\n' "$line" | sed 's/^<!-- pacing: \(.*\) -->$/\1/')
            world=all player=all extra=""
            while [ $# -gt 0 ]; do
                case $1 in
                    --world) world=$2; shift 2 ;;
                    --policy) player=$2; shift 2 ;;
                    --hours) extra="$extra --hours $2"; shift 2 ;;
                    --video-gold|--videos|--starter-pack) extra="$extra $1"; shift ;;
                    *) echo "unknown table argument: $1" >&2; exit 2 ;;
                esac
            done
            : > "$work/list.args"
            ww=$world; [ "$ww" = all ] && ww="man woman"
            pp=$player; [ "$pp" = all ] && pp="greedy payback saver idle"
            k=0
            for w in $ww; do for p in $pp; do k=$((k + 1)); echo "$k $w $p $work$extra" >> "$work/list.args"; done; done
            table >> "$out"
            skipping=1
            ;;
        "<!-- /pacing -->")
            printf '%s\n' "$line" >> "$out"
            skipping=0
            ;;
        *)
            [ "$skipping" = 1 ] || printf '%s\n' "$line" >> "$out"
            ;;
    esac
done < "$readme"

if [ "$check" = 1 ]; then
    if ! diff -u "$readme" "$out"; then
        echo "content/README.md's pacing tables differ from the tool's: run scripts/pacing-tables.sh" >&2
        exit 1
    fi
    echo "the pacing tables of content/README.md match the tool"
else
    cp "$out" "$readme"
fi
