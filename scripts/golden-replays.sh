#!/usr/bin/env bash
# Plays the golden replay script on one level of each stage kind and writes
# the state dumps it takes, one file per level, into OUT_DIR:
#
#   scripts/golden-replays.sh OUT_DIR [FEATHERPOP_BINARY [LEVEL...]]
#   scripts/golden-replays.sh --update        # rewrite the committed goldens
#
# The GoldenReplay test compares a fresh run with the committed files, so a
# change that moves play shows up there; when the change is deliberate,
# --update rewrites them and the difference is read in review.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
golden="$root/tests/game/play/golden"

out="${1:?usage: golden-replays.sh OUT_DIR|--update [FEATHERPOP_BINARY]}"
program="${2:-${FEATHERPOP_BUILD_DIR:-$root/build}/featherpop}"
shift $(($# < 2 ? $# : 2))
# Levels 1 to 5 hold the five stage kinds.
levels=("$@")
if [ "${#levels[@]}" -eq 0 ]; then levels=(1 2 3 4 5); fi
if [ "$out" = "--update" ]; then out="$golden"; fi
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

replay() {
  local level="$1"
  local data="$work/data$level"
  mkdir -p "$data"
  # A seeded record where a level's tutorial waits for something not built
  # yet, so the replay still gets to play.
  if [ -f "$golden/level$level.settings.json" ]; then
    cp "$golden/level$level.settings.json" "$data/settings.json"
  fi
  "$program" --headless --level "$level" --fixed-clock 1767225600 --data-dir "$data" \
    --script "$golden/replay.txt" --shots "$work/shots$level" > "$work/log$level.txt" 2>&1 ||
    { echo "golden-replays: level $level failed; its log:" >&2; cat "$work/log$level.txt" >&2; return 1; }
  {
    printf '{"mid":'
    cat "$work/shots$level/mid.json"
    printf ',"end":'
    cat "$work/shots$level/end.json"
    printf '}\n'
  } > "$out/level$level.json"
}

# The levels are independent runs, so they play side by side.
pids=()
for level in "${levels[@]}"; do
  replay "$level" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
