#!/usr/bin/env bash
# Rebuilds the generator and redraws the shipped backgrounds (images/), block skins (blocs/)
# and window icon (resources/icon/). Fixed seeds: the same sources give the same bytes.
# Usage: tools/skins/regenerate.sh [preview folder for PNG mock-ups]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${PILEZO2_ART_BUILD:-$root/build-art}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target pilezo2-make-skins
args=(--root "$root")
if [ $# -ge 1 ]; then args+=(--preview "$1"); fi
"$build/bin/pilezo2-make-skins" "${args[@]}"
