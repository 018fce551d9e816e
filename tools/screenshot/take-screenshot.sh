#!/usr/bin/env bash
# Takes a picture of a solo game in progress under a virtual X server (Xvfb):
#   tools/screenshot/take-screenshot.sh [BUILD-FOLDER] [OUTPUT.png] [SETTINGS-LINE...]
# The game runs in a scratch folder that sees the data folders of the repository, so the
# repository's own settings and scores stay untouched. Settings lines, when given, make
# its Pilezo2.ini; the README's picture at twice the size is taken on a larger screen with
#   VIRTUAL_SCREEN=1280x1024x24 tools/screenshot/take-screenshot.sh build \
#     tools/screenshot/pilezo2-zoom2.png '[Window]' 'Zoom=2'
# (take-fullscreen-screenshot.sh takes the full-screen one).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
output="$(realpath -m "${2:-$root/tools/screenshot/pilezo2.png}")"
game="$build/bin/pilezo2"
grab="$build/bin/pilezo2_grab"
for program in "$game" "$grab"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

settings=("${@:3}")

. "$root/tools/common/virtual-display.sh"
if [ ${#settings[@]} -gt 0 ]; then printf '%s\n' "${settings[@]}" > "$work/Pilezo2.ini"; fi

(cd "$work" && exec "$game") >/dev/null 2>&1 &
pid=$!
window=""
for _ in $(seq 300); do  # start-up takes a second idle, far more on a busy machine
  window="$(xdotool search --name '^Pilezo2$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$window"

# F2 opens the new-game dialog; pick level 5, then play a few pieces to the sides.
xdotool key F2; sleep 0.5
xdotool key ctrl+a; xdotool type 5; xdotool key Return; sleep 0.5
keys=(Left Left Left Left shift Right Right Up Right shift Left Up Up shift Right Right Right Right shift)
for key in "${keys[@]}"; do
  if [ "$key" = shift ]; then
    xdotool keydown Shift_L; sleep 0.3; xdotool keyup Shift_L
  else
    xdotool key "$key"
  fi
  sleep 0.15
done
sleep 0.8
"$grab" "$output" "$window"
echo "$output"
