#!/usr/bin/env bash
# Two real copies of the game under a virtual X server, on loopback only: Anne creates a
# game (F3), Bruno adds 127.0.0.1 to his favourites in the server browser (F4) and joins it.
# Passes when the server's status page lists both players.
#   tools/e2e/two-copies.sh [BUILD-FOLDER] [SCREENSHOT.png]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
shot="${2:-}"
game="$build/bin/pilezo2"
grab="$build/bin/pilezo2_grab"
[ -x "$game" ] || { echo "missing $game: build first" >&2; exit 1; }

work="$(mktemp -d)"
for copy in anne bruno; do
  mkdir -p "$work/$copy"
  for folder in images blocs musiques sons; do ln -s "$root/$folder" "$work/$copy/$folder"; done
done
# Only the favourites list is used: the browser never broadcasts unless "Réseau local" is picked.
printf '[Game]\nNick=Anne\n[Prefs]\nMusic=Aucune\n' > "$work/anne/Pilezo2.ini"
printf '[Game]\nNick=Bruno\n[Prefs]\nMusic=Aucune\n' > "$work/bruno/Pilezo2.ini"

display=":$((190 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
sleep 1

windows() { xdotool search --name '^Pilezo2$' 2>/dev/null || true; }
newWindow() {  # the first "Pilezo2" window that is not among the ids in $1
  local skip=" ${1:-} " id
  for _ in $(seq 50); do
    for id in $(windows); do
      [[ "$skip" == *" $id "* ]] || { echo "$id"; return; }
    done
    sleep 0.1
  done
  echo "no window" >&2; exit 1
}

(cd "$work/anne" && exec "$game") >/dev/null 2>&1 & pids+=($!)
anne="$(newWindow)"
xdotool windowfocus --sync "$anne"; sleep 0.5
xdotool key F3; sleep 1; xdotool type "Partie"; xdotool key Return; sleep 1.5

before="$(windows | tr '\n' ' ')"
(cd "$work/bruno" && exec "$game") >/dev/null 2>&1 & pids+=($!)
sleep 1
bruno="$(newWindow "$before")"
xdotool windowmove "$bruno" 700 0; sleep 0.5
xdotool windowfocus --sync "$bruno"; sleep 0.5
xdotool key F4; sleep 2
xdotool key alt+a; sleep 1; xdotool type "127.0.0.1"; xdotool key Return; sleep 1
# "&Rejoindre" of the browser, which opens at the top-left corner of Bruno's window.
xdotool mousemove 665 310 click 1; sleep 3

[ -n "$shot" ] && [ -x "$grab" ] && "$grab" "$shot" 2>/dev/null || true
page="$(curl -s -m 3 http://127.0.0.1:5002/)"
if grep -q '>Anne<' <<<"$page" && grep -q '>Bruno<' <<<"$page"; then
  echo "two copies: Bruno joined Anne's game"
else
  echo "two copies: join failed; status page: $page" >&2
  exit 1
fi
