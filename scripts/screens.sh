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
    # A staged level 1 and record, for screens the real levels reach only by chance.
    if [ -n "${STAGE_LEVEL:-}" ]; then mkdir -p "$data/chapterjson" && printf '%s' "$STAGE_LEVEL" >"$data/chapterjson/level1.json"; fi
    if [ -n "${STAGE_RECORD:-}" ]; then printf '%s' "$STAGE_RECORD" >"$data/settings.json"; fi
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
    # Out of balls on a staged level of two balls: the offer of five more at
    # 3, the lose dialog, and with three lives Again opens the life shop.
    STAGE_LEVEL='{"level":[{"leixingtype":0,"qiushu":2,"shijian":0,"shootball":[4,5],"map":[
{"type":1,"addtype":0,"line":0,"list":0},{"type":2,"addtype":0,"line":0,"list":1},{"type":3,"addtype":0,"line":0,"list":2},
{"type":1,"addtype":0,"line":0,"list":3},{"type":2,"addtype":0,"line":0,"list":4},{"type":3,"addtype":0,"line":0,"list":5},
{"type":1,"addtype":0,"line":0,"list":6},{"type":2,"addtype":0,"line":0,"list":7},{"type":3,"addtype":0,"line":0,"list":8},
{"type":1,"addtype":0,"line":0,"list":9},{"type":2,"addtype":0,"line":0,"list":10},{"type":3,"addtype":0,"line":0,"list":11}]}]}' \
    STAGE_RECORD='{"version":1,"values":{"isHaveSaveFileXml":{"b":true},"pLifeNumber":{"i":3}}}' \
        run "$size" lose $'wait 260\ntap 240 300\nwait 30\ndrag 240 180 237 120 10\nwait 130\ntap 60 500\nwait 260\nshot 21-continue-balls\nwait 240\nshot 22-lose\npress AgainButton\nwait 40\nshot 23-life-shop\nquit' --level 1
    # A prop with none left during play: the purchase popup.
    STAGE_RECORD='{"version":1,"values":{"isHaveSaveFileXml":{"b":true},"pPropsNum_QiCai":{"i":0}}}' \
        run "$size" popup $'wait 260\ntap 240 300\nwait 30\ndrag 240 180 237 120 10\nwait 130\npress Prop2\nwait 40\nshot 24-purchase-popup\nquit' --level 1
    if command -v montage >/dev/null; then
        montage "$out/$size"/*.png -tile 6x -geometry 240x+4+4 "$out/sheet-$size.png" || true
    fi
done
echo "screens: $out"
