#!/usr/bin/env bash
# Measures the show under Xvfb on a generated package of pictures, side by
# side with feh showing the same pictures at the same interval in the same
# run: CPU and wake-ups (voluntary context switches of all threads, from
# /proc) over whole runs, in pauses and in transitions, the X server's own
# CPU beside each, the pump's pass rate and the paint rate, peak memory and
# warm start-up times. Prints PASS or MISS beside each figure and exits 0
# either way: it measures, it does not test. It exits non-zero only when it
# could not measure.
#
# Usage: bench/show_bench.sh [-t SECONDS] [-r REPEATS] [-s WxH] [-n COUNT] [-b BASELINE] [-H] [-k] [BINARY]
#   -t SECONDS   length of each run (default 60)
#   -r REPEATS   rounds of runs, taken in turn (default 1)
#   -s WxH       size of the generated pictures (default 800x600)
#   -n COUNT     how many pictures the package holds (default 10)
#   -b BASELINE  a second build of the program, measured in turn with the first
#   -H           also in a host's full-screen window and on the root window, at
#                speed codes 5 and 3, each beside the full-screen show
#   -k           keep the work folder (traces and samples) and print it
#   BINARY       the program (default build/bin/tavorine in this repository)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
repeats=1
size=800x600
picture_count=10
baseline=""
keep=0
surfaces=0
usage() { sed -n "11,20s/^# \{0,1\}//p" "$0"; }
while getopts 't:r:s:n:b:Hkh' option; do
  case $option in
    t) seconds=$OPTARG ;;
    r) repeats=$OPTARG ;;
    s) size=$OPTARG ;;
    n) picture_count=$OPTARG ;;
    b) baseline=$OPTARG ;;
    H) surfaces=1 ;;
    k) keep=1 ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
binary=${1:-$root/build/bin/tavorine}

[[ $seconds =~ ^[0-9]+$ && $seconds -ge 10 ]] || { echo "show_bench: -t wants whole seconds, 10 or more" >&2; exit 2; }
[[ $repeats =~ ^[1-9][0-9]*$ ]] || { echo "show_bench: -r wants a count" >&2; exit 2; }
[[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "show_bench: -s wants WIDTHxHEIGHT" >&2; exit 2; }
[[ $picture_count =~ ^[1-9][0-9]*$ && $picture_count -ge 3 ]] || { echo "show_bench: -n wants a count, 3 or more" >&2; exit 2; }
for program in "$binary" ${baseline:+"$baseline"}; do
  [ -x "$program" ] || { echo "show_bench: no program at $program (build it, or name it)" >&2; exit 2; }
done
for tool in Xvfb feh convert awk getconf; do
  command -v "$tool" >/dev/null || { echo "show_bench: $tool is missing; scripts/setup --test installs it" >&2; exit 2; }
done
# Plays the screen-saver host: a window over the whole screen (-H).
host_maker=$root/build/bin/e2e_host_window
[ "$surfaces" -eq 0 ] || [ -x "$host_maker" ] || { echo "show_bench: -H needs $host_maker (build the tests)" >&2; exit 2; }

screen="1920x1080x24"
start_count=5
tick=$(getconf CLK_TCK)
# Sampled every 93 ms rather than 100: a period that does not divide a second
# lets samples fall at every phase of the trace's seconds, which is what
# lets analyse place those seconds closely.
sample_us=93000

work=$(mktemp -d "${TMPDIR:-/tmp}/show_bench.XXXXXX")
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  if [ "$keep" -eq 1 ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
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
    convert -seed "$i" -size "$size" "$source" -depth 8 "$format:$work/shows/bench/bench.$i"
  done
}

# With no speed code the show runs at its default speed, whose pauses of 3
# to 4 s are the longest; code 5 is the fastest, without pauses.
write_settings() {
  {
    printf '[Configuration]\nTVRdir=%s\nSSname=bench\n' "$work/shows"
    [ -z "$1" ] || printf 'SSspeed=%s\n' "$1"
    printf 'TVRsound=0\n'
  } >"$work/config/Tavorine/Tavorine.ini"
}

# wait_for_output FILE WHAT: until FILE holds something, for 10 s at most.
wait_for_output() {
  local deadline=$(($(now_us) + 10000000))
  until [ -s "$1" ]; do
    (($(now_us) < deadline)) || { echo "show_bench: $2" >&2; exit 1; }
    nap_us 20000
  done
}

# Starts an X server of its own; sets xvfb (its pid) and DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  xvfb=$!
  wait_for_output "$work/display" "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

stop_xvfb() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  : >"$work/display"
}

# utime + stime, fields 14 and 15 of stat, counted after the name.
cpu_ticks() {
  local stat fields
  read -r stat <"/proc/$1/stat" || return 1
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

# Voluntary context switches of all the process's threads so far, in
# `woken`. Counted thread by thread: a thread that ends (Qt's pool lets an
# idle one go after half a minute) takes its count out of /proc, which must
# not take it out of the total. A thread number used again starts afresh.
declare -A switches_seen=()
woken=0
count_wakeups() {
  local task tid key value
  for task in /proc/"$1"/task/*; do
    tid=${task##*/}
    # A thread may end between the listing and the reading.
    { while read -r key value; do
      [ "$key" = "voluntary_ctxt_switches:" ] || continue
      [ "$value" -ge "${switches_seen[$tid]:-0}" ] || switches_seen[$tid]=0
      woken=$((woken + value - ${switches_seen[$tid]:-0}))
      switches_seen[$tid]=$value
    done <"$task/status"; } 2>/dev/null || true
  done
}

# The program's environment: private settings and lock folder, our own X
# server, no session bus, the default pass rate.
program_env=(env -u TAVORINE_PASS_RATE -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb)

# Samples a running process every sample_us for $seconds: wall µs, CPU
# ticks, wake-ups, the X server's CPU ticks and the last trace second seen.
sample() {
  local pid=$1 dir=$2 begin end next t cpu last lines i
  begin=$(now_us)
  end=$((begin + seconds * 1000000))
  next=$begin
  : >"$dir/samples"
  switches_seen=()
  woken=0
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
    cpu=$(cpu_ticks "$pid") || { echo "show_bench: the $(basename "$dir") run ended early" >&2; cat "$dir/output" >&2; exit 1; }
    count_wakeups "$pid"
    echo "$t $cpu $woken $(cpu_ticks "$xvfb") $last" >>"$dir/samples"
    ((t >= end)) && break
    next=$((next + sample_us))
    nap_us $((next - $(now_us)))
  done
  local hwm=0 key value
  while read -r key value _; do
    [ "$key" = "VmHWM:" ] && hwm=$value
  done <"/proc/$pid/status"
  echo "hwm_kb $hwm" >"$dir/facts"
}

# One show run: measure_run NAME PROGRAM SPEED [SURFACE]: the show's own
# windows (/s), a host's window over the whole screen (hosted) or the root
# window (root). Sampling starts as the program is exec'd, so the whole-run
# figure includes start-up.
measure_run() {
  local name=$1 program=$2 speed=$3 surface=${4:-own} dir="$work/run.$1" host="" how=(/s)
  mkdir -p "$dir"
  write_settings "$speed"
  start_xvfb
  if [ "$surface" = hosted ]; then
    "$host_maker" "${screen%%x*}" "$(echo "$screen" | cut -dx -f2)" 0 0 >"$dir/host" 2>&1 &
    host=$!
    wait_for_output "$dir/host" "the host window did not appear"
    how=(--window-id "$(head -n1 "$dir/host")")
  elif [ "$surface" = root ]; then
    how=(--root)
  fi
  "${program_env[@]}" TAVORINE_TRACE="$dir/trace" "$program" "${how[@]}" >"$dir/output" 2>&1 &
  local pid=$!
  sample "$pid" "$dir"
  kill -TERM "$pid" || true
  local status=0
  wait "$pid" || status=$?
  echo "exit $status" >>"$dir/facts"
  [ -z "$host" ] || { kill "$host"; wait "$host" 2>/dev/null || true; }
  stop_xvfb
  [ -s "$dir/trace" ] || { echo "show_bench: the $name run wrote no trace" >&2; cat "$dir/output" >&2; exit 1; }
}

# feh's slideshow of the same pictures, one every INTERVAL seconds.
feh_run() {
  local name=$1 interval=$2 dir="$work/run.$1"
  mkdir -p "$dir"
  start_xvfb
  feh --fullscreen --scale-down --hide-pointer --randomize --slideshow-delay "$interval" \
    "$work"/shows/bench/bench.* >"$dir/output" 2>&1 &
  local pid=$!
  sample "$pid" "$dir"
  kill -TERM "$pid" || true
  wait "$pid" 2>/dev/null || true
  echo "exit 0" >>"$dir/facts"
  stop_xvfb
}

# Seconds between pictures in a show run: its length over its pictures.
interval_of() {
  awk '$1 == "second" { n++; p += $10 } END { printf "%.2f", (p > 0 ? n / p : 10) }' "$work/run.$1/trace"
}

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

# One start to warm the caches, then the measured ones, each ended once it
# has painted and loaded its first picture. A second of rest between starts
# lets the X server finish with the last window.
measure_starts() {
  local program=$1 tag=$2 i pid
  write_settings ""
  start_xvfb
  for ((i = 0; i <= start_count; i++)); do
    "${program_env[@]}" TAVORINE_TRACE="$work/start.$tag.$i" "$program" /s >>"$work/start.output" 2>&1 &
    pid=$!
    wait_for_lines "$work/start.$tag.$i" "$pid" first_frame_ms first_picture_ms || echo "start $i: no first frame or picture" >>"$work/start.output"
    kill -TERM "$pid" 2>/dev/null || true
    local status=0
    wait "$pid" || status=$?
    [ "$status" = 143 ] || [ "$status" = 0 ] || echo "start $i: exit status $status" >>"$work/start.output"
    nap_us 1000000
  done
  stop_xvfb
}

median_of() {
  local tag=$1 word=$2 i values=()
  for ((i = 1; i <= start_count; i++)); do
    values+=("$(awk -v w="$word" '$1 == w { print $2 }' "$work/start.$tag.$i" 2>/dev/null)")
  done
  printf '%s\n' "${values[@]}" | awk 'NF' | sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else print "none" }'
}

# Per run, one line of sums: CPU, wake-ups, X server CPU and wall time over
# the whole run; CPU, wake-ups and wall time inside pause seconds (no pass
# changed the scene) and transition seconds (every pass did), first and last
# trace second left out; passes and paints summed over the transition
# seconds.
#
# The trace counts seconds from a start we cannot see. A sample that has
# seen "second n" was taken after start + n s, so start <= t - n for every
# sample, and the least t - n is the start, late by at most the gap between
# a boundary and the pass that writes its line, about a frame in a
# transition. A sample interval counts for a second only when it lies inside
# it, 20 ms clear of both edges to allow for that.
analyse() {
  local name=$1 dir="$work/run.$1" trace="$work/run.$1/trace"
  [ -f "$trace" ] || trace=/dev/null
  awk -v name="$name" -v tick="$tick" -v margin=20000 '
    FILENAME !~ /samples$/ {
      if ($1 == "second") { passes[$2] = $4; changed[$2] = $6; paints[$2] = $8; if ($2 > lastsec) lastsec = $2 }
      next
    }
    { t[++n] = $1; c[n] = $2; w[n] = $3; x[n] = $4; s[n] = $5 }
    END {
      hi = ""; lo = ""
      for (k = 1; k <= n; k++) {
        if (s[k] >= 1 && (hi == "" || t[k] - s[k] * 1e6 < hi)) hi = t[k] - s[k] * 1e6
        if (lo == "" || t[k] - (s[k] + 1) * 1e6 > lo) lo = t[k] - (s[k] + 1) * 1e6
      }
      if (hi != "") for (k = 2; k <= n; k++) {
        a = t[k - 1] - hi; b = t[k] - hi
        if (a < 0) continue
        sec = int(a / 1e6) + 1
        if (sec <= 1 || sec >= lastsec || !(sec in passes)) continue
        if (a < (sec - 1) * 1e6 + margin || b > sec * 1e6 - margin) continue
        if (changed[sec] == 0) { pc += c[k] - c[k - 1]; pk += w[k] - w[k - 1]; pw += b - a; pause[sec] = 1 }
        else if (changed[sec] == passes[sec]) { tc += c[k] - c[k - 1]; tk += w[k] - w[k - 1]; tw += b - a }
      }
      for (sec = 2; sec < lastsec; sec++)
        if ((sec in passes) && changed[sec] == passes[sec] && passes[sec] > 0) { np++; sp += passes[sec]; sf += paints[sec] }
      for (sec in pause) npause++
      wall = (t[n] - t[1]) / 1e6
      printf "%s %.4f %.4f %.4f %.4f %.4f %.4f %d %.4f %.4f %.4f %.4f %d %d %d\n", name,
        (c[n] - c[1]) / tick, (w[n] - w[1]), (x[n] - x[1]) / tick, wall,
        pc / tick, pk, npause, pw / 1e6, tc / tick, tk, tw / 1e6, np, sp, sf
    }' "$trace" "$dir/samples"
}

echo "Generating $picture_count pictures of $size in $work ..."
make_package
programs=("$binary")
[ -z "$baseline" ] || programs+=("$baseline")
for ((p = 0; p < ${#programs[@]}; p++)); do
  echo "Warm start-up of ${programs[p]}: 1 + $start_count starts ..."
  measure_starts "${programs[p]}" "$p"
done
for ((r = 1; r <= repeats; r++)); do
  for ((p = 0; p < ${#programs[@]}; p++)); do
    if [ "$surfaces" -eq 1 ]; then
      echo "Round $r, ${programs[p]}: speed codes 5 and 3, each full screen, hosted and on the root window, then the default speed, $seconds s each ..."
      for code in 5 3; do
        speed=fast
        [ "$code" = 5 ] || speed=code$code
        measure_run "$speed.$p.$r" "${programs[p]}" "$code"
        measure_run "$speed-hosted.$p.$r" "${programs[p]}" "$code" hosted
        measure_run "$speed-root.$p.$r" "${programs[p]}" "$code" root
      done
    else
      echo "Round $r, ${programs[p]}: speed code 5, then the default speed, $seconds s each ..."
      measure_run "fast.$p.$r" "${programs[p]}" 5
    fi
    measure_run "default.$p.$r" "${programs[p]}" ""
  done
  fast_interval=$(interval_of "fast.0.$r")
  default_interval=$(interval_of "default.0.$r")
  echo "Round $r, feh: a picture every $fast_interval s, then every $default_interval s ..."
  feh_run "fehfast.$r" "$fast_interval"
  feh_run "fehdefault.$r" "$default_interval"
done

for run in "$work"/run.*; do analyse "${run##*/run.}"; done >"$work/sums"
for ((p = 0; p < ${#programs[@]}; p++)); do
  echo "start $p $(median_of "$p" first_frame_ms) $(median_of "$p" first_picture_ms)"
done >>"$work/sums"
for run in "$work"/run.*; do
  awk -v run="${run##*/run.}" '$1 == "hwm_kb" { print "hwm", run, $2 }' "$run/facts"
done >>"$work/sums"

echo
echo "Show benchmark: $picture_count pictures of $size (PNG and JPEG), screen ${screen%x*}, runs of $seconds s, $repeats round(s), $(nproc) processors"
echo "  program 0: $binary"
[ -z "$baseline" ] || echo "  program 1: $baseline"
echo "  feh: the same pictures, one every (length of program 0's run at that speed / pictures it showed) seconds"
awk -v repeats="$repeats" -v progs="${#programs[@]}" -v surfaces="$surfaces" '
  $1 == "start" { ff[$2] = $3; fp[$2] = $4; next }
  $1 == "hwm" { split($2, part, "."); if (part[1] !~ /^feh/ && $3 > peak[part[2]]) peak[part[2]] = $3; next }
  { cpu[$1] = $2; wk[$1] = $3; xc[$1] = $4; wall[$1] = $5; pc[$1] = $6; pk[$1] = $7; npause[$1] = $8; pw[$1] = $9
    tc[$1] = $10; tk[$1] = $11; tw[$1] = $12; np[$1] = $13; sp[$1] = $14; sf[$1] = $15 }
  function pct(a, b) { return b > 0 ? sprintf("%.2f %%", 100 * a / b) : "-" }
  function per(a, b) { return b > 0 ? sprintf("%.1f", a / b) : "-" }
  function row(label, k) {
    printf "  %-30s %8s %9s %9s %8s %7s %7s %9s %9s %8s\n", label, pct(cpu[k], wall[k]), pct(pc[k], pw[k]),
      pct(tc[k], tw[k]), per(wk[k], wall[k]), per(pk[k], pw[k]), per(tk[k], tw[k]), pct(xc[k], wall[k]),
      per(sp[k], np[k]), per(sf[k], np[k])
  }
  function judge(ok) { return ok ? "PASS" : "MISS" }
  function goal(what, value, target, ok) { printf "  %-52s %12s   %-16s %s\n", what, value, target, judge(ok) }
  END {
    printf "  %-30s %8s %9s %9s %8s %7s %7s %9s %9s %8s\n", "run", "CPU", "in pauses", "in trans.", "wakes/s", "pauses", "trans.",
      "X server", "passes/s", "frames/s"
    for (r = 1; r <= repeats; r++) for (s = 0; s < 2; s++) {
      speed = s ? "default" : "fast"
      for (p = 0; p < progs; p++) row(sprintf("%d, %s, round %d", p, s ? "default speed" : "speed code 5", r), speed "." p "." r)
      row(sprintf("feh, %s, round %d", s ? "default speed" : "speed code 5", r), "feh" speed "." r)
    }
    if (surfaces) for (r = 1; r <= repeats; r++) for (p = 0; p < progs; p++) {
      row(sprintf("%d, code 5 hosted, round %d", p, r), "fast-hosted." p "." r)
      row(sprintf("%d, code 5 root, round %d", p, r), "fast-root." p "." r)
      row(sprintf("%d, code 3, round %d", p, r), "code3." p "." r)
      row(sprintf("%d, code 3 hosted, round %d", p, r), "code3-hosted." p "." r)
      row(sprintf("%d, code 3 root, round %d", p, r), "code3-root." p "." r)
    }
    for (p = 0; p < progs; p++) {
      printf "\n  Goals, program %d (sums over the rounds)\n", p
      for (s = 0; s < 2; s++) {
        speed = s ? "default" : "fast"
        C = W = F = FW = 0
        for (r = 1; r <= repeats; r++) { k = speed "." p "." r; C += cpu[k]; W += wall[k]; F += cpu["feh" speed "." r]; FW += wall["feh" speed "." r] }
        target = s ? 1.5 : 2
        goal(sprintf("CPU over whole runs, %s", s ? "default speed" : "speed code 5"), pct(C, W), sprintf("<= %.1f %%", target), 100 * C / W <= target)
        goal(sprintf("  the same against feh at its interval (%s)", pct(F, FW)), sprintf("%.2f x", FW > 0 && F > 0 ? (C / W) / (F / FW) : 0), "(photos: <= 1 x)", FW > 0 && F > 0 && (C / W) <= (F / FW))
      }
      PC = PW = PK = TK = TW = NP = SP = 0
      for (r = 1; r <= repeats; r++) for (s = 0; s < 2; s++) {
        k = (s ? "default" : "fast") "." p "." r
        PC += pc[k]; PW += pw[k]; PK += pk[k]; TK += tk[k]; TW += tw[k]; NP += np[k]; SP += sp[k]
      }
      goal(sprintf("CPU in pauses (%.1f s sampled)", PW), pct(PC, PW), "<= 0.2 %", PW > 0 && 100 * PC / PW <= 0.2)
      goal("wake-ups in pauses", per(PK, PW) " /s", "<= 5 /s", PW > 0 && PK / PW <= 5)
      goal(sprintf("wake-ups in transitions (%.1f s sampled)", TW), per(TK, TW) " /s", "<= 70 /s", TW > 0 && TK / TW <= 70)
      goal(sprintf("pass rate in transitions (%d s)", NP), per(SP, NP) " /s", "600 within 2 %", NP > 0 && SP / NP >= 588 && SP / NP <= 612)
      goal(sprintf("first_frame_ms, median of warm starts"), ff[p] " ms", "<= 100 ms", ff[p] != "none" && ff[p] <= 100)
      printf "  %-52s %12s\n", "first_picture_ms, median of warm starts", fp[p] " ms"
      goal("peak RSS (VmHWM), largest run", sprintf("%.1f MB", peak[p] / 1024), "< 80 MB", peak[p] / 1024 < 80)
      if (surfaces) for (s = 0; s < 2; s++) {
        speed = s ? "code3" : "fast"
        for (h = 0; h < 2; h++) {
          where = h ? "root" : "hosted"
          C = W = K = OC = OW = OK = 0
          for (r = 1; r <= repeats; r++) {
            k = speed "-" where "." p "." r; o = speed "." p "." r
            C += cpu[k]; W += wall[k]; K += wk[k]; OC += cpu[o]; OW += wall[o]; OK += wk[o]
          }
          ratio = (W > 0 && OC > 0) ? (C / W) / (OC / OW) : 0
          wakes = (W > 0 && OK > 0) ? (K / W) / (OK / OW) : 0
          goal(sprintf("CPU %s against full screen, code %d (%s)", where, s ? 3 : 5, pct(C, W)), sprintf("%.2f x", ratio), "<= 1.05 x", ratio > 0 && ratio <= 1.05)
          goal(sprintf("wake-ups %s against full screen, code %d (%s /s)", where, s ? 3 : 5, per(K, W)), sprintf("%.2f x", wakes), "<= 1.05 x", wakes > 0 && wakes <= 1.05)
        }
      }
    }
  }' "$work/sums"
for run in "$work"/run.*; do
  status=$(awk '$1 == "exit" { print $2 }' "$run/facts")
  # A show ends by the SIGTERM it was sent (143); builds before that ended with 0.
  [ "$status" = 143 ] || [ "$status" = 0 ] || echo "  note: the ${run##*/run.} run ended with exit status $status after SIGTERM"
  [ -s "$run/output" ] && [[ ${run##*/run.} != feh* ]] && { echo "  note: the ${run##*/run.} run printed:"; sed 's/^/    /' "$run/output" | head -5; }
done
[ -s "$work/start.output" ] && { echo "  note: the start-up runs printed:"; sed 's/^/    /' "$work/start.output" | head -10; }
exit 0
