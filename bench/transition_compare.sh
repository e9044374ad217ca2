#!/usr/bin/env bash
# Two builds' transition_bench side by side: each round both run at the same
# time, each on a 1920x1080 Xvfb of its own (the two swap servers from round
# to round), so that the load of the moment weighs on both alike. Prints,
# round by round, the CPU seconds of each summed over the kinds of
# transition both know, their ratio (new over old) and the wake-ups a second
# of each; then the median and the spread of the ratios. It measures, it
# does not test: it exits 0 whatever the figures are.
#
# Usage: bench/transition_compare.sh [-r ROUNDS] [-p PICTURE] OLD_BENCH [NEW_BENCH]
#   -r ROUNDS   rounds (default 3); each takes about a minute
#   -p PICTURE  the picture brought in and out (default: an 800x600 plasma)
#   OLD_BENCH   transition_bench of the older build
#   NEW_BENCH   default build/bin/transition_bench in this repository
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=3
picture=""
usage() { sed -n "10,14s/^# \{0,1\}//p" "$0"; }
while getopts 'r:p:h' option; do
  case $option in
    r) rounds=$OPTARG ;;
    p) picture=$OPTARG ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { usage >&2; exit 2; }
old=$1
new=${2:-$root/build/bin/transition_bench}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "transition_compare: -r wants a count" >&2; exit 2; }
BENCH=transition_compare
. "$root/bench/lib.sh"
need_programs "$old" "$new"
need_tools Xvfb convert awk
make_work

if [ -z "$picture" ]; then
  picture=$work/plasma.png
  convert -seed 3 -size 800x600 plasma:fractal -depth 8 "$picture"
fi

displays=()
for _ in 0 1; do
  rm -f "$work/display"
  start_xvfb
  displays+=("$DISPLAY")
done

# Each kind's CPU seconds and wake-ups are its CPU share and rate times its
# wall time; only the kinds both builds print are added up.
compare() {
  awk -v round="$1" '
    function kind(line) { sub(/ +[0-9.]+ +[0-9.]+ +[0-9.]+$/, "", line); return line }
    FNR == 1 || /^all / { next }
    FILENAME == ARGV[1] { cpu[kind($0)] = $(NF - 2) * $(NF - 1) / 100; wakes[kind($0)] = $NF * $(NF - 2); next }
    kind($0) in cpu {
      k = kind($0); old += cpu[k]; new += $(NF - 2) * $(NF - 1) / 100
      oldWakes += wakes[k]; newWakes += $NF * $(NF - 2); wall += $(NF - 2)
    }
    END {
      if (old <= 0) { print "transition_compare: no kind measured by both" > "/dev/stderr"; exit 1 }
      printf "round %d: old %.3f s  new %.3f s  new/old %.3f  wake-ups/s old %.1f new %.1f  (%.1f s of transitions)\n",
             round, old, new, new / old, oldWakes / wall, newWakes / wall, wall
      printf "%.4f\n", new / old > "/dev/stderr"
    }' "$work/old.txt" "$work/new.txt"
}

# Each bench chooses Qt's event loop as its build's show does: an older
# one that does not runs on GLib's, as its show did.
# The two change servers every round and which starts first every other.
run() { DISPLAY=${displays[$2]} "$1" "$picture" 10 1 >"$work/$3.txt" 2>/dev/null; }
for ((round = 1; round <= rounds; round++)); do
  if ((round / 2 % 2 == 0)); then
    run "$old" $((round % 2)) old & oldRun=$!
    run "$new" $(((round + 1) % 2)) new & newRun=$!
  else
    run "$new" $(((round + 1) % 2)) new & newRun=$!
    run "$old" $((round % 2)) old & oldRun=$!
  fi
  wait "$oldRun" "$newRun" || { echo "transition_compare: a bench failed" >&2; exit 1; }
  compare "$round" 2>>"$work/ratios"
done
sort -n "$work/ratios" | awk '{ r[NR] = $1 } END {
  printf "new/old over %d rounds: median %.3f, from %.3f to %.3f\n", NR, NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2, r[1], r[NR] }'
