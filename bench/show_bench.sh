#!/usr/bin/env bash
# Measures the show under Xvfb on a generated package of 800x600 pictures:
# CPU over a whole run, in pauses and in transitions, the pump's pass rate
# and the paint rate, peak memory, and warm start-up times. Prints PASS or
# MISS beside each figure and exits 0 either way: it measures, it does not
# test. It exits non-zero only when it could not measure.
#
# Usage: bench/show_bench.sh [-t SECONDS] [-k] [BINARY]
#   -t SECONDS  length of each of the two show runs (default 60)
#   -k          keep the work folder (traces and CPU samples) and print it
#   BINARY      the program (default build/bin/tavorine in this repository)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
keep=0
usage() { sed -n "8,11s/^# \{0,1\}//p" "$0"; }
while getopts 't:kh' option; do
  case $option in
    t) seconds=$OPTARG ;;
    k) keep=1 ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
binary=${1:-$root/build/bin/tavorine}

[[ $seconds =~ ^[0-9]+$ && $seconds -ge 10 ]] || { echo "show_bench: -t wants whole seconds, 10 or more" >&2; exit 2; }
[ -x "$binary" ] || { echo "show_bench: no program at $binary (build it, or name it)" >&2; exit 2; }
for tool in xvfb-run convert awk getconf; do
  command -v "$tool" >/dev/null || { echo "show_bench: $tool is missing; scripts/setup --test installs it" >&2; exit 2; }
done

screen="1920x1080x24"
picture_count=10
start_count=5
tick=$(getconf CLK_TCK)
# Sampled every 93 ms rather than 100: a period that does not divide a second
# lets samples fall at every phase of the trace's seconds, which is what
# lets analyse place those seconds closely.
sample_us=93000

work=$(mktemp -d "${TMPDIR:-/tmp}/show_bench.XXXXXX")
if [ "$keep" -eq 1 ]; then
  trap 'echo "work folder kept: $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/shows/bench" "$work/config/Tavorine" "$work/runtime"
chmod 700 "$work/runtime"

# A pipe nobody writes to: reading it with a timeout sleeps without a fork.
exec {nap_fd}<> <(:)
nap_us() {
  local us=$1
  [ "$us" -gt 0 ] || return 0
  read -r -t "$(printf '%d.%06d' $((us / 1000000)) $((us % 1000000)))" -u "$nap_fd" || true
}
now_us() { echo "${EPOCHREALTIME/./}"; }

# Plasma pictures are noisy, as photographs are; the gradients are the cheap
# case. Half PNG, half JPEG, named without an extension as in a package.
make_package() {
  local i format source
  local gradients=(gradient:navy-orange gradient:darkgreen-khaki)
  for ((i = 1; i <= picture_count; i++)); do
    format=png
    ((i % 2 == 0)) && format=jpg
    source=plasma:fractal
    ((i > picture_count - 2)) && source=${gradients[i % 2]}
    convert -seed "$i" -size 800x600 "$source" -depth 8 "$format:$work/shows/bench/bench.$i"
  done
}

# With no speed code the show runs at its default speed, whose pauses of 3
# to 4 s are the longest; code 4 has none.
write_settings() {
  {
    printf '[Configuration]\nTVRdir=%s\nSSname=bench\n' "$work/shows"
    [ -z "$1" ] || printf 'SSspeed=%s\n' "$1"
    printf 'TVRsound=0\n'
  } >"$work/config/Tavorine/Tavorine.ini"
}

# The program's environment: private settings and lock folder, the X server
# of xvfb-run, no session bus, the default pass rate.
program_env=(env -u TAVORINE_PASS_RATE -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb)

# Waits until the file holds a line starting with each given word; fails
# after 30 s or when the process is gone.
wait_for_lines() {
  local file=$1 pid=$2 line word found
  shift 2
  local deadline=$(($(now_us) + 30000000))
  while (($(now_us) < deadline)); do
    if [ -s "$file" ]; then
      found=0
      for word in "$@"; do
        while read -r line; do
          [[ $line == "$word "* ]] && { found=$((found + 1)); break; }
        done <"$file"
      done
      [ "$found" -eq $# ] && return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    nap_us 5000
  done
  return 1
}

wait_for_file() {
  local deadline=$(($(now_us) + 30000000))
  until [ -s "$1" ]; do
    (($(now_us) < deadline)) || return 1
    nap_us 2000
  done
}

# One show run of $seconds at the given speed code (none: the default).
# Writes to $work/run.$2: samples (wall µs, CPU ticks, last trace second
# seen), trace, and facts (peak RSS, exit status). Sampling starts as the
# program is exec'd, so the whole-run figure includes start-up.
measure_run() {
  local speed=$1 name=$2 dir="$work/run.$2"
  mkdir -p "$dir"
  write_settings "$speed"
  "${program_env[@]}" TAVORINE_TRACE="$dir/trace" \
    xvfb-run -a -s "-screen 0 $screen" \
    bash -c 'echo $$ >"$1"; exec "$2" /s' launch "$dir/pid" "$binary" >"$dir/output" 2>&1 &
  local runner=$!
  wait_for_file "$dir/pid" || { echo "show_bench: the $name run did not start" >&2; cat "$dir/output" >&2; exit 1; }
  local pid
  pid=$(<"$dir/pid")

  local begin end next t stat fields last lines i
  begin=$(now_us)
  end=$((begin + seconds * 1000000))
  next=$begin
  : >"$dir/samples"
  while :; do
    # The trace is read before the clock, so a second seen was over by then.
    last=0
    lines=()
    [ -f "$dir/trace" ] && mapfile -t lines <"$dir/trace"
    for ((i = ${#lines[@]} - 1; i >= 0; i--)); do
      if [[ ${lines[i]} == "second "* ]]; then
        read -r _ last _ <<<"${lines[i]}"
        break
      fi
    done
    t=$(now_us)
    read -r stat <"/proc/$pid/stat" || { echo "show_bench: the $name run ended early" >&2; cat "$dir/output" >&2; exit 1; }
    read -r -a fields <<<"${stat##*) }"
    # utime and stime, fields 14 and 15 of stat, counted after the name.
    echo "$t $((fields[11] + fields[12])) $last" >>"$dir/samples"
    ((t >= end)) && break
    next=$((next + sample_us))
    nap_us $((next - $(now_us)))
  done
  local hwm=0 key value
  while read -r key value _; do
    [ "$key" = "VmHWM:" ] && hwm=$value
  done <"/proc/$pid/status"
  kill -TERM "$pid" || true
  local status=0
  wait "$runner" || status=$?
  printf 'hwm_kb %s\nexit %s\n' "$hwm" "$status" >"$dir/facts"
  [ -s "$dir/trace" ] || { echo "show_bench: the $name run wrote no trace" >&2; cat "$dir/output" >&2; exit 1; }
}

# Runs inside one xvfb-run: one start to warm the caches, then the measured
# ones, each ended once it has painted and loaded its first picture. A second
# of rest between starts lets the X server finish with the last window; a
# start straight after one ends is slower by some 20 ms.
start_series() {
  local i pid
  exec {nap_fd}<> <(:)
  for ((i = 0; i <= start_count; i++)); do
    TAVORINE_TRACE="$work/start.$i" "$binary" /s &
    pid=$!
    wait_for_lines "$work/start.$i" "$pid" first_frame_ms first_picture_ms || echo "start $i: no first frame or picture"
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || echo "start $i: exit status $?"
    nap_us 1000000
  done
}

# xvfb-run is a POSIX shell script, which need not pass exported bash
# functions on, so the series goes to bash as text.
measure_starts() {
  write_settings ""
  "${program_env[@]}" work="$work" binary="$binary" start_count="$start_count" \
    xvfb-run -a -s "-screen 0 $screen" \
    bash -c "$(declare -f start_series wait_for_lines nap_us now_us); start_series" >"$work/start.output" 2>&1 || true
}

median_of() {
  local word=$1 i values=()
  for ((i = 1; i <= start_count; i++)); do
    values+=("$(awk -v w="$word" '$1 == w { print $2 }' "$work/start.$i" 2>/dev/null)")
  done
  printf '%s\n' "${values[@]}" | awk 'NF' | sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else print "none" }'
}

# Per run, one line of sums: the whole run's CPU and wall time; CPU and wall
# time inside pause seconds (no pass changed the scene) and transition
# seconds (every pass did), first and last trace second left out; passes and
# paints summed over the transition seconds.
#
# The trace counts seconds from a start we cannot see. A sample that has
# seen "second n" was taken after start + n s, so start <= t - n for every
# sample, and the least t - n is the start, late by at most the gap between
# a boundary and the pass that writes its line, about 2 ms in a transition.
# A sample interval counts for a second only when it lies inside it, 10 ms
# clear of both edges to allow for that.
analyse() {
  local name=$1 dir="$work/run.$1"
  awk -v name="$name" -v tick="$tick" -v margin=10000 '
    FILENAME ~ /trace$/ {
      if ($1 == "second") { passes[$2] = $4; changed[$2] = $6; paints[$2] = $8; if ($2 > lastsec) lastsec = $2 }
      next
    }
    { t[++n] = $1; c[n] = $2; s[n] = $3 }
    END {
      hi = ""; lo = ""
      for (k = 1; k <= n; k++) {
        if (s[k] >= 1 && (hi == "" || t[k] - s[k] * 1e6 < hi)) hi = t[k] - s[k] * 1e6
        if (lo == "" || t[k] - (s[k] + 1) * 1e6 > lo) lo = t[k] - (s[k] + 1) * 1e6
      }
      if (hi == "") { print name, "no-seconds"; exit }
      for (k = 2; k <= n; k++) {
        a = t[k - 1] - hi; b = t[k] - hi
        if (a < 0) continue
        sec = int(a / 1e6) + 1
        if (sec <= 1 || sec >= lastsec || !(sec in passes)) continue
        if (a < (sec - 1) * 1e6 + margin || b > sec * 1e6 - margin) continue
        if (changed[sec] == 0) { pc += c[k] - c[k - 1]; pw += b - a; pause[sec] = 1 }
        else if (changed[sec] == passes[sec]) { tc += c[k] - c[k - 1]; tw += b - a }
      }
      for (sec = 2; sec < lastsec; sec++)
        if ((sec in passes) && changed[sec] == passes[sec] && passes[sec] > 0) { np++; sp += passes[sec]; sf += paints[sec] }
      for (sec in pause) npause++
      printf "%s %.4f %.4f %.4f %.4f %d %.4f %.4f %d %d %d %.1f\n", name,
        (c[n] - c[1]) / tick, (t[n] - t[1]) / 1e6, pc / tick, pw / 1e6, npause,
        tc / tick, tw / 1e6, np, sp, sf, (hi - lo) / 1000
    }' "$dir/trace" "$dir/samples"
}

echo "Generating $picture_count pictures of 800x600 in $work ..."
make_package
echo "Warm start-up: 1 + $start_count starts ..."
measure_starts
echo "Show run without pauses (speed code 4), $seconds s ..."
measure_run 4 steady
echo "Show run with pauses (default speed), $seconds s ..."
measure_run "" paused

{
  analyse steady
  analyse paused
} >"$work/sums"
for run in steady paused; do
  grep -q "^$run no-seconds" "$work/sums" && { echo "show_bench: the $run run wrote no per-second lines" >&2; exit 1; }
done

first_frame=$(median_of first_frame_ms)
first_picture=$(median_of first_picture_ms)
hwm_steady=$(awk '$1 == "hwm_kb" { print $2 }' "$work/run.steady/facts")
hwm_paused=$(awk '$1 == "hwm_kb" { print $2 }' "$work/run.paused/facts")

echo
echo "Show benchmark: $binary"
echo "$picture_count pictures 800x600 (PNG and JPEG), screen ${screen%x*}, two runs of $seconds s, default pass rate"
awk -v ff="$first_frame" -v fp="$first_picture" -v hs="$hwm_steady" -v hp="$hwm_paused" -v starts="$start_count" '
  function row(what, value, target, verdict) { printf "  %-44s %12s   %-22s %s\n", what, value, target, verdict }
  function judge(ok) { return ok ? "PASS" : "MISS" }
  { cpu[$1] = $2; wall[$1] = $3; pc[$1] = $4; pw[$1] = $5; npause[$1] = $6
    tc[$1] = $7; tw[$1] = $8; np[$1] = $9; sp[$1] = $10; sf[$1] = $11; align[$1] = $12 }
  END {
    row("figure", "measured", "target", "")
    w = 100 * cpu["steady"] / wall["steady"]
    row("CPU, whole run without pauses (speed 4)", sprintf("%.2f %%", w), "<= 5 % of a core", judge(w <= 5))
    w = 100 * cpu["paused"] / wall["paused"]
    row("CPU, whole run with pauses (default speed)", sprintf("%.2f %%", w), "<= 5 % of a core", judge(w <= 5))
    if (pw["paused"] > 0) {
      p = 100 * pc["paused"] / pw["paused"]
      row(sprintf("CPU in pauses (%d s, %.1f s sampled)", npause["paused"], pw["paused"]), sprintf("%.2f %%", p), "<= 1 % of a core", judge(p <= 1))
    } else
      row("CPU in pauses", "no pause", "<= 1 % of a core", "MISS")
    tcs = tc["steady"] + tc["paused"]; tws = tw["steady"] + tw["paused"]
    if (tws > 0)
      row(sprintf("CPU in transitions (%.1f s sampled)", tws), sprintf("%.2f %%", 100 * tcs / tws), "(no own target)", "")
    m = (hs > hp ? hs : hp) / 1024
    row("peak RSS (VmHWM), larger of the two runs", sprintf("%.1f MB", m), "< 80 MB", judge(m < 80))
    nps = np["steady"] + np["paused"]
    if (nps > 0) {
      rate = (sp["steady"] + sp["paused"]) / nps
      row(sprintf("pass rate in transitions (%d s)", nps), sprintf("%.1f /s", rate), "600 /s within 2 %", judge(rate >= 588 && rate <= 612))
      row("painted frames in transitions", sprintf("%.1f /s", (sf["steady"] + sf["paused"]) / nps), "(one a display frame)", "")
    } else
      row("pass rate in transitions", "no second", "600 /s within 2 %", "MISS")
    if (ff == "none")
      row("first frame", "none", "<= 300 ms", "MISS")
    else
      row(sprintf("first_frame_ms, median of %d warm starts", starts), sprintf("%.1f ms", ff), "<= 300 ms", judge(ff <= 300))
    row(sprintf("first_picture_ms, median of %d warm starts", starts), fp == "none" ? "none" : sprintf("%.1f ms", fp), "(no own target)", "")
    as = align["steady"]; if (as < 0) as = 0
    ap = align["paused"]; if (ap < 0) ap = 0
    printf "  trace seconds placed on the clock of the samples within %.0f ms (steady run) and %.0f ms (paused run)\n", as, ap
  }' "$work/sums"
for run in steady paused; do
  status=$(awk '$1 == "exit" { print $2 }' "$work/run.$run/facts")
  [ "$status" = 0 ] || echo "  note: the $run run ended with exit status $status after SIGTERM"
  [ -s "$work/run.$run/output" ] && { echo "  note: the $run run printed:"; sed 's/^/    /' "$work/run.$run/output" | head -20; }
done
[ -s "$work/start.output" ] && { echo "  note: the start-up runs printed:"; sed 's/^/    /' "$work/start.output" | head -20; }
exit 0
