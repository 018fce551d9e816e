#!/usr/bin/env bash
# Two real copies of the game, offscreen, in separate working folders, on loopback only.
#  1. Anne creates a game (F3); Bruno opens the server browser (F4), finds the game in
#     the local list with its port, joins it, and each copy lists the other's player,
#     as does Anne's status page.
#  2. Anne creates a public game registered with a running directory program; Bruno
#     finds it in the Internet list and joins it.
# Each pair stays in its game until this script has read the server's status page.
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

# finish NAME PID: waits for the copy to end its script and reports how it went.
finish() {
  if wait "$2"; then
    echo "$1: script done"
  else
    echo "$1: script failed" >&2
    cat "$work/$1.log" >&2
    exit 1
  fi
}

awaitPort() {  # awaitPort NAME PORT: the copy's game port accepts connections
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$2") 2>/dev/null && return
    sleep 0.1
  done
  echo "$1: nothing listens on port $2" >&2
  cat "$work/$1.log" >&2
  exit 1
}

# statusPage NAME PORT WORDS...: the copy's status page, read over HTTP, lists every word.
statusPage() {
  local name="$1" port="$2"; shift 2
  local page="" word missing
  for _ in $(seq 300); do  # as long as the copies' own 60-s waits
    page=$( (exec 3<>"/dev/tcp/127.0.0.1/$port" && printf 'GET / HTTP/1.0\r\n\r\n' >&3 && timeout 2 cat <&3) 2>/dev/null || true)
    missing=""
    for word in "$@"; do [[ "$page" == *">$word<"* ]] || missing="$word"; done
    [ -z "$missing" ] && { echo "$name: status page lists $*"; return; }
    sleep 0.2
  done
  echo "$name: status page without $missing: $page" >&2
  exit 1
}

# 1. The local list.
copy anne '[Game]' 'Nick=Anne' '[Prefs]' 'Music=Aucune' '[Netplay]' "Port=$lanGame" 'Public=0'
copy bruno '[Game]' 'Nick=Bruno' '[Prefs]' 'Music=Aucune'
play anne 'key F3' 'dialog Créer une partie en réseau' 'key Ctrl+A' 'type Partie' 'key Return' \
  'player Bruno' "file $work/checked" 'quit'
anne=$started
awaitPort anne "$lanGame"
play bruno 'key F4' 'dialog Rejoindre une partie' 'key Alt+L' \
  "row 127.0.0.1:$lanGame" 'click Rejoindre' 'player Anne' "file $work/checked" 'quit'
bruno=$started
statusPage anne "$lanGame" Anne Bruno
touch "$work/checked"
finish bruno "$bruno"
finish anne "$anne"

# 2. The Internet list, through a directory on a test port.
"$directory" --bind 127.0.0.1 --port "$directoryPort" 2> "$work/directory.log" &
pids+=($!)
copy anne2 '[Game]' 'Nick=Anne' '[Prefs]' 'Music=Aucune' '[Netplay]' "Port=$publicGame" 'Public=1' \
  "Master=127.0.0.1:$directoryPort"
copy bruno2 '[Game]' 'Nick=Bruno' '[Prefs]' 'Music=Aucune' '[Netplay]' "Master=127.0.0.1:$directoryPort"
play anne2 'key F3' 'dialog Créer une partie en réseau' 'key Ctrl+A' 'type Publique' 'key Return' \
  'player Bruno' "file $work/checked2" 'quit'
anne=$started
awaitPort anne2 "$publicGame"
play bruno2 'key F4' 'dialog Rejoindre une partie' 'key Alt+I' 'click Récupérer liste' \
  "row 127.0.0.1:$publicGame" 'click Rejoindre' 'player Anne' "file $work/checked2" 'quit'
bruno=$started
statusPage anne2 "$publicGame" Anne Bruno
touch "$work/checked2"
finish bruno2 "$bruno"
finish anne2 "$anne"
grep -q "Publique" "$work/directory.log" || { echo "the directory logged no registration" >&2; cat "$work/directory.log" >&2; exit 1; }
echo "two copies: joined through the local list and through the directory"
