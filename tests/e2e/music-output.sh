#!/usr/bin/env bash
# The real program's sound, recorded through SDL's disk audio driver, offscreen:
#  1. music on, effects off: a solo game starts the music, a pause silences it, the
#     music comes back on resume and game over stops it;
#  2. no music, effects on: the game's effects are heard;
#  3. no music, effects off: nothing is heard at all.
# The recordings have one character per tenth of a second (see AudioActivity.cpp); the
# script's marks say when each thing was done, in milliseconds from its start.
#   music-output.sh PILEZO2 AUDIO-ACTIVITY SOURCE-FOLDER
set -euo pipefail

game="$(realpath "$1")" activity="$(realpath "$2")" source="$(realpath "$3")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw
# Slack for where a recording and the marks line up: the device opens just after the
# "started" mark, and a loaded machine may write a little late.
slack=10

# session NAME INI-LINES...: plays $script in a fresh folder; $recording and the marks
# (mark_LABEL, in tenths of a second from "started") describe what was heard.
session() {
  local name="$1"; shift
  mkdir -p "$work/$name"
  for folder in images blocs musiques sons; do ln -s "$source/$folder" "$work/$name/$folder"; done
  printf '%s\n' "$@" > "$work/$name/Pilezo2.ini"
  printf '%s\n' "${script[@]}" > "$work/$name.script"
  if ! (cd "$work/$name" && "$game" --script "$work/$name.script") > "$work/$name.marks" 2> "$work/$name.log"; then
    echo "$name: script failed" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  local started label ms
  started=$(awk '$2 == "started" { print $3 }' "$work/$name.marks")
  while read -r _ label ms; do
    printf -v "mark_$label" '%d' $(((ms - started) / 100))
  done < "$work/$name.marks"
  recording=""
  [ -f "$work/$name/out.raw" ] && recording="$("$activity" "$work/$name/out.raw")"
  echo "$name: marks $(tr "\n" " " < "$work/$name.marks")"
  echo "$name: ${#recording} tenths recorded: $recording"
}

fail() { echo "$1" >&2; exit 1; }
# heard FROM TO: some sound between those tenths of the recording.
heard() { [[ "${recording:$1:$(($2 - $1))}" == *"#"* ]]; }
# silent FROM TO: no sound at all between them.
silent() { [[ "${recording:$1:$(($2 - $1))}" != *"#"* ]]; }

drops=('keys 120 Shift 200' 'dialog' 'mark over' 'type Testeur' 'key Return')

script=('key F2' 'dialog Nouvelle partie' 'key Return' 'mark started' 'wait 4000' 'key P' 'mark paused'
  'wait 4000' 'key P' 'mark resumed' 'wait 3000' "${drops[@]}" 'wait 4000' 'mark quit' 'quit')
session music '[Prefs]' 'SFX=0'
# The pause is the longest silence: it begins about when the pause was asked for and lasts
# about as long, whatever delay the device had by then, and music follows it.
longestSilence() {
  silenceAt=0 silenceLength=0
  local at=0 run
  while [[ "${recording:$at}" =~ ^(#*)(\.+) ]]; do
    at=$((at + ${#BASH_REMATCH[1]}))
    run=${#BASH_REMATCH[2]}
    if [ "$run" -gt "$silenceLength" ]; then silenceAt=$at silenceLength=$run; fi
    at=$((at + run))
  done
}
heard 0 $((mark_paused)) || fail "no music after the start"
longestSilence
[ "$silenceAt" -gt 0 ] && [ "$silenceAt" -le $((mark_paused + slack)) ] &&
  [ "$silenceLength" -ge $((mark_resumed - mark_paused - slack)) ] ||
  fail "the pause did not silence the music (longest silence: $silenceLength tenths at $silenceAt)"
heard $((silenceAt + silenceLength)) "${#recording}" || fail "no music after the pause"
[ "${#recording}" -le $((mark_over + slack)) ] || fail "the music went on after game over"

script=('key F2' 'dialog Nouvelle partie' 'key Return' 'mark started' "${drops[@]}" 'wait 1000' 'quit')
session effects '[Prefs]' 'Music=Aucune' 'SFX=1'
heard 0 "${#recording}" || fail "no effect was heard"

session quiet '[Prefs]' 'Music=Aucune' 'SFX=0'
silent 0 "${#recording}" || fail "effects were heard with SFX=0"
echo "sound: music, pause, game over and effects as set"
