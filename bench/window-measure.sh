#!/usr/bin/env bash
# What a second of play costs in a real window: the game runs under Xvfb with
# a fixed script of shots and this prints, per scene, the CPU the game used
# over 30 s (percent of one core, from /proc), the frames it presented per
# second and its peak RSS. Several rounds; the figures are medians.
#
#   bench/window-measure.sh [--rounds N] [--seconds S] [--build DIR] [-- GAME OPTIONS...]
#
# GAME OPTIONS go to every run, e.g. `-- --renderer opengl`. Needs Xvfb
# (apt-get install xvfb). Saves go to a throw-away directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FEATHERPOP_BUILD_DIR:-$root/build}"
rounds=5
seconds=30
warmup=6
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "window-measure: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
game="$build/featherpop"
[ -x "$game" ] || { echo "window-measure: no game at $game; build first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window-measure: Xvfb missing (apt-get install xvfb)" >&2; exit 1; }

work="$(mktemp -d)"
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1024x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

frames=$(((warmup + seconds + 10) * 60))
# The cover and an idle level only wait; the shooting run pulls the
# launcher back every 40 frames, turning the aim so shots land across the
# board (level 4 opens with no guide card to close).
printf 'wait %d\nquit\n' "$frames" >"$work/cover.txt"
# A level opens on its guide card, which holds play until a touch closes
# it; the touch lands on the score bar, where it does nothing else.
printf 'wait 240\ntap 100 775\nwait %d\nquit\n' "$frames" >"$work/idle.txt"
{
  echo "wait 240"
  n=0
  while [ $((240 + n * 40)) -lt "$frames" ]; do
    echo "drag 240 180 $((200 + (n * 37) % 90)) 130 8"
    echo "wait 30"
    n=$((n + 1))
  done
  echo quit
} >"$work/shooting.txt"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# One run: prints "cpu_percent fps peak_rss_mib".
measure() {
  local script="$1"
  shift
  local data="$work/data-$RANDOM"
  mkdir -p "$data"
  DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --fixed-clock 1767225600 \
    --script "$script" "$@" "${extra[@]}" >"$work/log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  local c0 t0 c1 t1 rss
  c0=$(cpu_ticks "$pid")
  t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu_ticks "$pid")
  t1=$(date +%s.%N)
  rss=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The renderer says how many frames it presented and over how long.
  local fps
  fps=$(awk '/renderer: presented/ { print $3 / $6 }' "$work/log" | tail -1)
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v fps="${fps:-0}" -v rss="$rss" \
    'BEGIN { printf "%.1f %.1f %.1f\n", 100 * (c1 - c0) / hz / (t1 - t0), fps, rss / 1024 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

report() {
  local name="$1"
  shift
  : >"$work/rounds"
  for _ in $(seq "$rounds"); do measure "$@" >>"$work/rounds"; done
  printf '%-16s cpu %5s %%   fps %5s   peak RSS %5s MiB   (medians of %d)\n' "$name" \
    "$(cut -d' ' -f1 "$work/rounds" | median)" "$(cut -d' ' -f2 "$work/rounds" | median)" \
    "$(cut -d' ' -f3 "$work/rounds" | median)" "$rounds"
}

report cover "$work/cover.txt"
report "level 3 idle" "$work/idle.txt" --level 3
report "level 4 shooting" "$work/shooting.txt" --level 4
