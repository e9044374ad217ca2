#!/usr/bin/env bash
# What tavorine-idle costs while it waits for the user to go idle: its
# wake-ups (voluntary and involuntary context switches of all its threads,
# from /proc/<pid>/task/*/status) and its CPU time (utime + stime of
# /proc/<pid>/stat, in clock ticks) over a run of -t seconds, after a
# settling second, on each session this machine can start: Xvfb (the
# IDLETIME alarms), a headless sway (the Wayland idle protocol) and a
# headless Mutter (GNOME's idle monitor), each with a session bus of its
# own, side by side. The idle time is an hour, so no show starts. Prints
# each figure beside its target with PASS or MISS; it measures, it does not
# test: it exits 0 whatever the figures.
#
# Usage: bench/idle_wakeups.sh [-t SECONDS] [WATCHER]   (120 s, build/bin/tavorine-idle)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=120
while getopts t: option; do
  case $option in
    t) seconds=$OPTARG ;;
    *) echo "usage: $0 [-t SECONDS] [WATCHER]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
watcher=${1:-$root/build/bin/tavorine-idle}
[ -x "$watcher" ] || { echo "idle_wakeups: no watcher at $watcher" >&2; exit 2; }
for tool in Xvfb dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "idle_wakeups: $tool is missing; scripts/setup --test installs it" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/idle_wakeups.XXXXXX")
chmod o+x "$work"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)

# session NAME: a folder, a runtime folder and a session bus for it.
session() {
  mkdir -p "$work/$1/config" "$work/$1/runtime"
  chmod 700 "$work/$1/runtime"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/$1/bus" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/$1/bus" ] && break; sleep 0.1; done
}

# watch NAME VARIABLE=VALUE...: the watcher in that session's surroundings.
watch() {
  local name=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/$name/config" XDG_RUNTIME_DIR="$work/$name/runtime" \
    DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/$name/bus")" "$@" "$watcher" --after 1h --verbose \
    >"$work/$name/watcher.log" 2>&1 &
  pids+=($!)
  echo $! >"$work/$name/pid"
}

switches() {
  local total=0 task n
  for task in /proc/"$1"/task/*; do
    n=$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$task/status" 2>/dev/null) || continue
    total=$((total + n))
  done
  echo "$total"
}

cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

started=()
session x11
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/x11/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/x11/display" ] && break; sleep 0.1; done
watch x11 DISPLAY=":$(head -n1 "$work/x11/display")"
started+=(x11)

if command -v sway >/dev/null; then
  session sway
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    mkdir -m 700 "$work/sway/compositor"
    chown nobody:nogroup "$work/sway/compositor"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  else
    mkdir -m 700 "$work/sway/compositor"
  fi
  printf 'output HEADLESS-1 resolution 1280x720\n' >"$work/sway/config.sway"
  env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/sway/compositor" HOME="$work/sway" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$work/sway/config.sway" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$work/sway/compositor/wayland-1" ] && break; sleep 0.1; done
  watch sway WAYLAND_DISPLAY="$work/sway/compositor/wayland-1"
  started+=(sway)
fi

if command -v mutter >/dev/null; then
  session mutter
  XDG_RUNTIME_DIR="$work/mutter/runtime" DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/mutter/bus")" \
    mutter --headless --virtual-monitor 1280x720 --no-x11 --wayland-display=idle-bench >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$work/mutter/runtime/idle-bench" ] && break; sleep 0.1; done
  sleep 1
  watch mutter WAYLAND_DISPLAY=idle-bench
  started+=(mutter)
fi

sleep 2
declare -A switches0 cpu0
for name in "${started[@]}"; do
  pid=$(cat "$work/$name/pid")
  grep -q "watching for" "$work/$name/watcher.log" || { echo "$name: the watcher is not watching: $(cat "$work/$name/watcher.log")"; continue; }
  switches0[$name]=$(switches "$pid")
  cpu0[$name]=$(cpu_ticks "$pid")
done
echo "waiting $seconds s with ${started[*]}"
sleep "$seconds"

printf '%-8s %-58s %14s %12s %9s\n' session source "wake-ups/min" "CPU ticks" "RSS"
for name in "${started[@]}"; do
  [ -n "${switches0[$name]:-}" ] || continue
  pid=$(cat "$work/$name/pid")
  woke=$(($(switches "$pid") - switches0[$name]))
  cpu=$(($(cpu_ticks "$pid") - cpu0[$name]))
  rss=$(awk '/VmRSS/ { print $2 " kB" }' "/proc/$pid/status")
  source=$(sed -n 's/.* idleness with \(.*\); the show is.*/\1/p' "$work/$name/watcher.log")
  per_minute=$(awk -v w="$woke" -v s="$seconds" 'BEGIN { printf "%.2f", w * 60 / s }')
  verdict=$(awk -v w="$woke" -v s="$seconds" -v c="$cpu" 'BEGIN { print (w * 60 / s <= 1 && c == 0) ? "PASS" : "MISS" }')
  printf '%-8s %-58s %14s %12s %9s  %s\n' "$name" "$source" "$per_minute" "$cpu (1/$ticks s)" "$rss" "$verdict"
done
echo "targets: at most 1 wake-up a minute, no CPU tick over the run"
