#!/usr/bin/env bash
# The real program as a native Wayland client, on a headless Weston of its own: a solo
# game played to the high-score name box, a name typed into it, and the score file written
# with that name. The window's saved place is neither applied nor overwritten there.
#   wayland-solo.sh PILEZO2 SOURCE-FOLDER
set -euo pipefail

game="$(realpath "$1")" source="$(realpath "$2")"
work="$(mktemp -d)"
# The compositor's socket lives in a private runtime folder, as a session's would.
runtime="$(mktemp -d)"
chmod 700 "$runtime"
socket="pilezo2-test-$$"
compositor=""
cleanup() {
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

source "$(dirname "$0")/checks.sh"

command -v weston >/dev/null || fail "weston is missing: run tools/setup.sh"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
  --width=1280 --height=1024 --idle-time=0 > "$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || fail "weston stopped at start-up"
  sleep 0.1
done
[ -S "$runtime/$socket" ] || fail "weston made no socket"

mkdir -p "$work/solo"
for folder in images blocs musiques sons; do ln -s "$source/$folder" "$work/solo/$folder"; done
# A fast, high well ends the game after a few drops; an instant drop scores a point a row.
printf '%s\n' '[Game]' 'Level=15' 'Height=12' '[Prefs]' 'Music=Aucune' 'SFX=0' \
  '[Window]' 'Xpos=-500' 'Ypos=7777' > "$work/solo/Pilezo2.ini"
printf '%s\n' 'timeout 60' 'key F2' 'dialog Nouvelle partie' 'key Return' 'mark started' \
  'keys 100 Shift 150' 'dialog' 'mark namebox' 'type Wayland' 'key Return' 'file Pilezo2.sco' \
  'wait 300' 'quit' > "$work/solo.script"

# No input method: a headless Weston has no seat, and Qt's Wayland text input would look
# for one as soon as a line edit takes a key (Qt 6.4 crashes there).
(cd "$work/solo" && env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
   QT_QPA_PLATFORM=wayland QT_IM_MODULE=none SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
   "$game" --script "$work/solo.script") > "$work/game.log" 2>&1 || fail "the game's script failed"
grep -q '^mark namebox' "$work/game.log" || fail "the name box never came up"

score="$work/solo/Pilezo2.sco"
[ "$(stat -c %s "$score")" -eq 161 ] || fail "the score file is not 161 bytes"
# The first entry's name: bytes 5.. up to the first zero.
name="$(dd if="$score" bs=1 skip=5 count=8 status=none | tr -d '\0')"
[ "$name" = "Wayland" ] || fail "the first entry is named \"$name\", not Wayland"
grep -q '^Xpos=-500$' "$work/solo/Pilezo2.ini" && grep -q '^Ypos=7777$' "$work/solo/Pilezo2.ini" ||
  fail "the saved place changed under Wayland: $(grep pos= "$work/solo/Pilezo2.ini" | tr '\n' ' ')"
echo "wayland: the name box took \"$name\" and the score file holds it"
