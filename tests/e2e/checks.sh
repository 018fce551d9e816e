# Sourced by the real-program checks: how a check stops, and how it waits. Needs $work,
# the check's scratch folder, where every program it starts writes its log.

# fail MESSAGE: stops the check, showing what every program wrote so far.
fail() {
  echo "$1" >&2
  local log
  for log in "$work"/*.log; do
    [ -e "$log" ] || continue
    echo "--- $(basename "$log")" >&2
    cat "$log" >&2
  done
  exit 1
}

# await TRIES MESSAGE COMMAND...: every 0.1 s until the command succeeds.
await() {
  local tries="$1" message="$2"; shift 2
  for _ in $(seq "$tries"); do
    "$@" && return
    sleep 0.1
  done
  fail "$message"
}
