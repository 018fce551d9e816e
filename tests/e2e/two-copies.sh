#!/usr/bin/env bash
# Two real copies of the game, offscreen, in separate working folders, on loopback only.
#  1. Anne creates a game (F3); Bruno opens the server browser (F4), finds the game in
#     the local list with its port, joins it, and each copy lists the other's player,
#     as does Anne's status page.
#  2. Anne creates a public game registered with a running directory program; Bruno
#     finds it in the Internet list and joins it.
# Each pair stays in its game until this script has read the server's status page. The
# page is asked for only once both have joined, so that it lists them both.
# The LAN search goes to 127.0.0.1 on a port of this test's own: nothing is broadcast.
#   two-copies.sh PILEZO2 PILEZO2-DIRECTORY SOURCE-FOLDER
set -euo pipefail

game="$(realpath "$1")" directory="$(realpath "$2")" source="$(realpath "$3")"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

base=$((20000 + (RANDOM % 2000) * 10))
lanPort=$((base + 1)) lanGame=$((base + 2)) directoryPort=$((base + 3)) publicGame=$((base + 4))

# copy NAME INI-LINES...: a working folder with the shipped data and a settings file.
copy() {
  local name="$1"; shift
  mkdir -p "$work/$name"
  for folder in images blocs musiques sons; do ln -s "$source/$folder" "$work/$name/$folder"; done
  printf '%s\n' "$@" > "$work/$name/Pilezo2.ini"
}

# play NAME SCRIPT-LINES...: starts the copy in its folder with the script; $started is its pid.
play() {
  local name="$1"; shift
  # Generous waits: a sanitizer build is several times slower.
  printf '%s\n' 'timeout 60' "$@" > "$work/$name.script"
  (cd "$work/$name" && exec "$game" --lan-port "$lanPort" --search-address 127.0.0.1 \
      --answer-address 127.0.0.1 --script "$work/$name.script") > "$work/$name.log" 2>&1 &
  started=$!
  pids+=("$started")
}

source "$(dirname "$0")/checks.sh"

# finish NAME PID: waits for the copy to end its script and reports how it went.
finish() {
  wait "$2" || fail "$1: script failed"
  echo "$1: script done"
}

# await TRIES MESSAGE COMMAND...: runs the command every 0.1 s until it succeeds; after
# TRIES failures the test fails with MESSAGE.
logHas() { grep -q -- "$2" "$1" 2>/dev/null; }
portOpen() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# awaitLine FILE TEXT: a program has written TEXT to its log (60 s at most).
awaitLine() { await 600 "no \"$2\" in $(basename "$1")" logHas "$1" "$2"; }

awaitPort() {  # awaitPort NAME PORT: the copy's game port accepts connections
  await 200 "$1: nothing listens on port $2" portOpen "$2"
}

awaitJoined() {  # awaitJoined NAME...: each copy's script has seen the other player
  local name
  for name in "$@"; do awaitLine "$work/$name.log" "^mark joined"; done
}

# statusPage NAME PORT WORDS...: the copy's status page, read over HTTP, lists every word.
statusPage() {
  local name="$1" port="$2"; shift 2
  local page="" word missing
  for _ in $(seq 50); do
    page=$( (exec 3<>"/dev/tcp/127.0.0.1/$port" && printf 'GET / HTTP/1.0\r\n\r\n' >&3 && timeout 2 cat <&3) 2>/dev/null || true)
    missing=""
    for word in "$@"; do [[ "$page" == *">$word<"* ]] || missing="$word"; done
    [ -z "$missing" ] && { echo "$name: status page lists $*"; return; }
    sleep 0.2
  done
  fail "$name: status page without $missing: $page"
}

# 1. The local list.
copy anne '[Game]' 'Nick=Anne' '[Prefs]' 'Music=Aucune' '[Netplay]' "Port=$lanGame" 'Public=0'
copy bruno '[Game]' 'Nick=Bruno' '[Prefs]' 'Music=Aucune'
play anne 'key F3' 'dialog Créer une partie en réseau' 'key Ctrl+A' 'type Partie' 'key Return' \
  'player Bruno' 'mark joined' "file $work/checked" 'quit'
anne=$started
awaitPort anne "$lanGame"
play bruno 'key F4' 'dialog Rejoindre une partie' 'key Alt+L' \
  "row 127.0.0.1:$lanGame" 'click Rejoindre' 'player Anne' 'mark joined' "file $work/checked" 'quit'
bruno=$started
awaitJoined anne bruno
statusPage anne "$lanGame" Anne Bruno
touch "$work/checked"
finish bruno "$bruno"
finish anne "$anne"

# 2. The Internet list, through a directory on a test port.
"$directory" --bind 127.0.0.1 --port "$directoryPort" 2> "$work/directory.log" &
pids+=($!)
# A registration sent before the directory listens is lost until the next one 5 s later,
# and Bruno asks for the list only once: let each side find the other in place.
awaitLine "$work/directory.log" "listening on"
copy anne2 '[Game]' 'Nick=Anne' '[Prefs]' 'Music=Aucune' '[Netplay]' "Port=$publicGame" 'Public=1' \
  "Master=127.0.0.1:$directoryPort"
copy bruno2 '[Game]' 'Nick=Bruno' '[Prefs]' 'Music=Aucune' '[Netplay]' "Master=127.0.0.1:$directoryPort"
play anne2 'key F3' 'dialog Créer une partie en réseau' 'key Ctrl+A' 'type Publique' 'key Return' \
  'player Bruno' 'mark joined' "file $work/checked2" 'quit'
anne=$started
awaitPort anne2 "$publicGame"
awaitLine "$work/directory.log" "^registered.*Publique"
play bruno2 'key F4' 'dialog Rejoindre une partie' 'key Alt+I' 'click Récupérer liste' \
  "row 127.0.0.1:$publicGame" 'click Rejoindre' 'player Anne' 'mark joined' "file $work/checked2" 'quit'
bruno=$started
awaitJoined anne2 bruno2
statusPage anne2 "$publicGame" Anne Bruno
touch "$work/checked2"
finish bruno2 "$bruno"
finish anne2 "$anne"
echo "two copies: joined through the local list and through the directory"
