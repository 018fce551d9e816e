#!/usr/bin/env bash
# The real program under a virtual X display, driven by real X key events, with what
# reaches the screen read back from the display (FrameWatch.cpp):
#  1. level 0, no garbage, a known seed (pieces I, I, O): the three pieces laid side by
#     side clear the bottom row, and the row is seen emptying from the middle out;
#  2. Down held 3 s (past the X server's auto-repeat delay) drops one piece only;
#  3. the "Suivant :" label is the same after ten pieces as after the first;
#  4. level 20 with 15 rows of garbage, left to fall: the well is seen filling from the
#     bottom, then filled with a dark-red "GAME OVER", before the top-ten table.
#   screen-frames.sh PILEZO2 FRAME-WATCH SOURCE-FOLDER
# With FRAME_WATCH_KEEP set to a folder, the deciding frames are saved there to look at.
set -euo pipefail

game="$(realpath "$1")" watcher="$(realpath "$2")" root="$(realpath "$3")"
. "$root/tools/common/virtual-display.sh"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The watcher is the measuring tool, not what is checked: in a sanitizer build its own
# reports (from inside the X libraries) stay out of the verdict.
watch() { TSAN_OPTIONS=report_bugs=0 ASAN_OPTIONS=detect_leaks=0 "$watcher" "$@"; }

source "$(dirname "$0")/checks.sh"

logHas() { grep -q -- "$2" "$1" 2>/dev/null; }
windowUp() { window="$(xdotool search --onlyvisible --name '^Pilezo2$' 2>/dev/null | head -1)"; [ -n "$window" ]; }
cellsAre() { [ "$(watch cells "$window")" = "$1" ]; }

# launch NAME LEVEL HEIGHT SEED: the program in a folder of its own, no picture, built-in
# tiles, no sound; its script begins a solo game (F2, OK) once NAME.go exists. $window
# and $pid are set.
launch() {
  local name="$1" level="$2" height="$3" seed="$4"
  mkdir -p "$work/$name"
  for folder in images blocs musiques sons; do ln -s "$root/$folder" "$work/$name/$folder"; done
  printf '%s\n' '[Game]' "Level=$level" "Height=$height" '[Prefs]' 'Music=Aucune' 'Image=Aucune' \
    'Blocks=Aucun' 'SFX=0' > "$work/$name/Pilezo2.ini"
  printf '%s\n' 'timeout 120' "seed $seed" "file $work/$name.go" 'key F2' 'dialog' 'key Return' \
    'mark started' "file $work/$name.done" 'quit' > "$work/$name.script"
  (cd "$work/$name" && exec "$game" --script "$work/$name.script") > "$work/$name.log" 2>&1 &
  pid=$!
  await 300 "$name: no window" windowUp
  xdotool windowfocus --sync "$window"
}

begin() {
  touch "$work/$1.go"
  await 300 "$1: the game did not start" logHas "$work/$1.log" "^mark started"
}

stop() {
  touch "$work/$1.done"
  wait "$pid" || fail "$1: script failed"
  pid=""
}

# drop CELLS KEYS...: taps the keys, holds the instant drop (Shift) a moment, and waits
# until the well holds CELLS cells: the piece has landed and the next one is in.
drop() {
  local cells="$1" key; shift
  for key in "$@"; do xdotool key "$key"; done
  xdotool keydown Shift_L; sleep 0.3; xdotool keyup Shift_L
  await 300 "the piece never landed ($cells cells expected)" cellsAre "$cells"
}

# 1 to 3.
launch play 0 0 160
begin play
# The first piece is in the well once the game has drawn.
await 100 "no piece in the well" cellsAre 4
watch label "$window" "$work/label-1.png" || fail "no label to read"
drop 8 Left Left Left
drop 12 Right
watch clear "$window" 30 > "$work/clear.log" &
watching=$!
await 300 "the watch did not begin" logHas "$work/clear.log" "^watching"
xdotool key Right Right Right Right
xdotool keydown Shift_L; sleep 0.3; xdotool keyup Shift_L
wait "$watching" || fail "the line clear never showed: $(cat "$work/clear.log")"
grep -v '^watching' "$work/clear.log"
# The top half of the O and the next piece.
await 300 "the cleared row stayed" cellsAre 6
xdotool keydown Down; sleep 3; xdotool keyup Down
cells="$(watch cells "$window")"
echo "after Down held 3 s: $cells cells in the well"
# One more piece down, the next one still falling at the gravity pace.
[ "$cells" = 10 ] || fail "Down held 3 s dropped more than one piece ($cells cells in the well)"
# Pieces 5 to 10, spread to both sides, where they complete no row.
for side in Left Right Left Right Left Right; do
  cells=$((cells + 4))
  drop "$cells" "$side" "$side" "$side"
done
watch label "$window" "$work/label-10.png" || fail "no label to read"
cmp -s "$work/label-1.png" "$work/label-10.png" || fail "\"Suivant :\" changed between the first and the tenth piece"
echo "\"Suivant :\" unchanged after ten pieces"
stop play

# 4. The watcher looks from before the start: at level 20 the end comes within seconds.
launch over 20 15 160
watch gameover "$window" 60 > "$work/gameover.log" &
watching=$!
await 300 "the watch did not begin" logHas "$work/gameover.log" "^watching"
begin over
wait "$watching" || fail "game over not seen: $(cat "$work/gameover.log")"
grep -v '^watching' "$work/gameover.log"
stop over
