#!/usr/bin/env bash
# Runs the network load on loopback for a bounded time (default 60 s):
#   tools/loadtest/net-load.sh [build-folder] [seconds]
set -euo pipefail
build="${1:-build}"
seconds="${2:-60}"
cmake --build "$build" --target pilezo2_net_load >/dev/null
exec timeout $((seconds + 60)) "$build/bin/pilezo2_net_load" "$seconds"
