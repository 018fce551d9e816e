# Sourced by the tools that run the real game under a virtual X server: a working folder
# that sees the shipped data, an Xvfb display of its own, and a cleanup on exit that stops
# the game ($pid, once set), the display and the folder. Needs $root, the repository.
work="$(mktemp -d)"
for folder in images blocs musiques sons; do ln -s "$root/$folder" "$work/$folder"; done
# Xvfb picks a free display number itself and writes it once it accepts clients, so
# checks running side by side never meet on one display. VIRTUAL_SCREEN gives another
# size (WIDTHxHEIGHTxDEPTH), for a larger window.
Xvfb -displayfd 3 -screen 0 "${VIRTUAL_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/.display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/.display" ] && break
  sleep 0.1
done
display=":$(head -n 1 "$work/.display" 2>/dev/null)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
# A game started before the server answers finds no display and quits at once.
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }
