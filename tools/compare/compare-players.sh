#!/usr/bin/env bash
# Side by side, in one run: the user CPU time our render tool, libxmp (linear
# interpolation) and libopenmpt (2-tap filter, i.e. linear) take for the first minute of
# each module in a folder, written to files at 44,100 Hz. A benchmark aid only: xmp and
# openmpt123 are Debian packages the game never needs.
# A run is REPEAT renders in a row (the clock counts in hundredths of a second); the best
# of ROUNDS runs is shown, divided by REPEAT.
#   tools/compare/compare-players.sh XM2WAV FOLDER [SECONDS] [ROUNDS] [REPEAT]
set -euo pipefail
xm2wav="$(realpath "$1")" folder="$2" seconds="${3:-60}" rounds="${4:-3}" repeat="${5:-20}"
for tool in xmp openmpt123; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install $tool)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# best TOOL-ARGS...: the least user time of $rounds runs, in seconds per render.
best() {
  local least="" t
  for _ in $(seq "$rounds"); do
    /usr/bin/time -o "$work/time" -f %U bash -c 'for _ in $(seq "$0"); do "$@"; done' "$repeat" "$@" >/dev/null 2>&1
    t=$(awk -v r="$repeat" '{ v = $1 } END { printf "%.4f", v / r }' "$work/time")
    if [ -z "$least" ] || awk -v a="$t" -v b="$least" 'BEGIN { exit !(a < b) }'; then least="$t"; fi
  done
  echo "$least"
}

printf '%-26s %8s %8s %10s %9s %9s\n' module ours libxmp libopenmpt xmp/ours mpt/ours
for module in "$folder"/*.xm; do
  name="$(basename "$module")"
  cp "$module" "$work/in.xm"
  ours=$(best "$xm2wav" -s "$seconds" "$work/in.xm" "$work/ours.wav")
  xmp=$(best xmp -q -i linear -t "$seconds" -d file -o "$work/xmp.raw" "$work/in.xm")
  mpt=$(best openmpt123 -q --force --filter 2 --end-time "$seconds" --render "$work/in.xm")
  awk -v n="$name" -v o="$ours" -v x="$xmp" -v m="$mpt" \
    'BEGIN { d = (o > 0 ? o : 0.0005); printf "%-26s %7.4fs %7.4fs %9.4fs %8.2fx %8.2fx\n", n, o, x, m, x / d, m / d }'
done
