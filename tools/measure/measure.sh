#!/usr/bin/env bash
# Start-up time, CPU use and resident memory of the game under a virtual X server:
#   tools/measure/measure.sh [BUILD-FOLDER] [SECONDS]
# Figures: start-up to the first drawn frame; CPU of the idle window, of a solo game at
# level 0 and at level 20 (restarted with F2 whenever it ends) over SECONDS (30 by
# default), in percent of one core; resident memory at the end of each run.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
seconds="${2:-30}"
game="$build/bin/pilezo2"
grab="$build/bin/pilezo2_grab"
ticks="$(getconf CLK_TCK)"

. "$root/tools/common/virtual-display.sh"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
now_ms() { date +%s%3N; }

launch() {
  local start=$(now_ms)
  # A session of its own: the game's end must not reach this script.
  (cd "$work" && exec setsid "$game") >/dev/null 2>&1 &
  pid=$!
  window=""
  # The first frame is there once the window's picture is more than a blank PNG.
  while true; do
    window="$(xdotool search --name '^Pilezo2$' 2>/dev/null | head -1 || true)"
    if [ -n "$window" ] && "$grab" "$work/frame.png" "$window" 2>/dev/null &&
       [ "$(stat -c %s "$work/frame.png")" -gt 20000 ]; then
      break
    fi
    [ $(( $(now_ms) - start )) -gt 20000 ] && { echo "no frame after 20 s" >&2; exit 1; }
    sleep 0.02
  done
  startup_ms=$(( $(now_ms) - start ))
  xdotool windowfocus --sync "$window"
}

quit() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# CPU over the run while `step` runs once a second.
measure() {
  local label="$1" step="$2" before after
  before=$(cpu_ticks "$pid")
  for _ in $(seq "$seconds"); do "$step"; sleep 1; done
  after=$(cpu_ticks "$pid")
  awk -v l="$label" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" -v r="$(rss_mb "$pid")" \
    'BEGIN { printf "%-22s CPU %5.2f %% of one core   RSS %s MB\n", l, 100 * t / hz / s, r }'
}

nothing() { :; }
new_game() {
  xdotool key F2; sleep 0.3
  xdotool key ctrl+a; xdotool type "$level"; xdotool key Return
}
restart_now_and_then() {
  count=$((count + 1))
  if [ $((count % 3)) -eq 0 ]; then new_game; fi
}

launch
echo "start-up to first frame: ${startup_ms} ms"
measure "idle window" nothing
quit

for level in 0 20; do
  launch
  count=0
  new_game
  if [ "$level" -eq 0 ]; then
    measure "solo game, level 0" nothing
  else
    measure "solo game, level 20" restart_now_and_then
  fi
  quit
done
