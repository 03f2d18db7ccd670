#!/usr/bin/env bash
# Writes a picture of each screen a player meets, at a phone's usual size and
# at a tall one, into OUT (default /tmp/featherpop-screens), one folder per
# size, and one sheet per size beside them when ImageMagick's montage is there.
#   scripts/screens.sh [BUILD_DIR] [OUT]
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/featherpop-screens}
game="$build/featherpop"
clock=1767225600
run() {  # size, name, script text, then extra options
    local size=$1 name=$2 text=$3
    shift 3
    local dir="$out/$size" data
    data=$(mktemp -d)
    mkdir -p "$dir"
    printf '%s\n' "$text" >"$data/script.txt"
    "$game" --headless --fixed-clock "$clock" --size "$size" --data-dir "$data" \
        --script "$data/script.txt" --shots "$dir" "$@" >/dev/null 2>&1 || true
    rm -rf "$data"
}
for size in 480x800 1080x2340; do
    run "$size" cover $'wait 60\nshot 01-cover\npress Play\nwait 3\nshot 02-loading\nquit'
    # The map and level 1's info dialog, as the road from the cover shows them.
    run "$size" map "$(sed 's/^shot map-start/shot 05-map/; s/^shot level1-dialog/shot 06-level1-dialog/' docs/scripts/map-road.txt |
        grep -v '^shot heart-flying\|^shot level1-play\|^state')
quit"
    run "$size" settings $'wait 10\npress Play\nwait 200\npress Settings\nwait 20\nshot 04-map-settings\nquit'
    # One level of each stage kind: its card, then play under way.
    for level in 1 2 3 4 5; do
        run "$size" "play$level" "wait 100
shot 10-level$level-card
wait 160
tap 240 300
wait 60
shot 11-level$level-play
key back
wait 40
shot 12-level$level-pause
quit" --level "$level"
    done
    run "$size" win "$(grep -v '^press NextButton' docs/scripts/level1-win.txt | sed 's/^shot won/shot 20-win/')" --level 1
    if command -v montage >/dev/null; then
        montage "$out/$size"/*.png -tile 6x -geometry 240x+4+4 "$out/sheet-$size.png" || true
    fi
done
echo "screens: $out"
