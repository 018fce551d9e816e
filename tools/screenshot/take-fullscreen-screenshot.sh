#!/usr/bin/env bash
# Takes a picture of a solo game in full screen, the program running as a Wayland client
# of a headless Weston (a virtual X server has no window manager to make a window full
# screen):
#   tools/screenshot/take-fullscreen-screenshot.sh [BUILD-FOLDER] [OUTPUT.png] [WIDTHxHEIGHT]
# The game runs in a scratch folder that sees the data folders of the repository.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
output="$(realpath -m "${2:-$root/tools/screenshot/pilezo2-fullscreen.png}")"
size="${3:-1280x1024}"
game="$build/bin/pilezo2"
[ -x "$game" ] || { echo "missing $game: build first" >&2; exit 1; }
command -v weston-screenshooter >/dev/null || { echo "weston is missing: run tools/setup.sh" >&2; exit 1; }

work="$(mktemp -d)"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
socket="pilezo2-shot-$$"
compositor="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

# Pixman draws what the screenshooter reads; --debug offers the screenshooter to clients.
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --debug \
  --socket="$socket" --width="${size%x*}" --height="${size#*x}" --idle-time=0 > "$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
[ -S "$runtime/$socket" ] || { echo "weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }

for folder in images blocs musiques sons; do ln -s "$root/$folder" "$work/$folder"; done
printf '%s\n' '[Prefs]' 'Music=Aucune' 'SFX=0' '[Window]' 'Fullscreen=1' > "$work/Pilezo2.ini"
# A few pieces to the sides, then the script waits for the picture to be taken.
printf '%s\n' 'timeout 60' 'wait 500' 'key F2' 'dialog Nouvelle partie' 'key Return' \
  'key Left' 'key Left' 'key Left' 'key Left' 'keys 1 Shift 300' \
  'key Right' 'key Right' 'key Up' 'key Right' 'keys 1 Shift 300' \
  'key Left' 'key Up' 'key Up' 'keys 1 Shift 300' \
  'key Right' 'key Right' 'key Right' 'key Right' 'keys 1 Shift 300' \
  'wait 800' 'mark ready' "file $work/taken" 'quit' > "$work/shot.script"
# No input method: a headless Weston has no seat for Qt's Wayland text input.
(cd "$work" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
   QT_QPA_PLATFORM=wayland QT_IM_MODULE=none SDL_AUDIODRIVER=dummy \
   "$game" --script "$work/shot.script") > "$work/game.log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  grep -q '^mark ready' "$work/game.log" 2>/dev/null && break
  sleep 0.1
done
grep -q '^mark ready' "$work/game.log" || { echo "the game did not get ready" >&2; cat "$work/game.log" >&2; exit 1; }
(cd "$work" && XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" weston-screenshooter)
touch "$work/taken"
wait "$pid" || true
pid=""
shot=("$work"/wayland-screenshot-*.png)
[ -e "${shot[0]}" ] || { echo "no picture was taken" >&2; exit 1; }
mv "${shot[0]}" "$output"
echo "$output"
