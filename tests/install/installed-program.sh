#!/usr/bin/env bash
# The installed program, as a player gets it: installs the build into a staging folder
# (DESTDIR, so the prefix lands somewhere else than where it was configured: a relocated
# install), checks the tree, runs the desktop and AppStream validators on it, then starts
# the installed program (through the games/ link) from an empty folder with a fresh home:
#  - background, tiles and music come from <prefix>/share/pilezo2 (a picture of the view
#    against the shipped files; the music through SDL's disk driver);
#  - Pilezo2.ini goes to $HOME/.config/pilezo2/ and nothing to the working folder;
#  - a background put in $XDG_DATA_HOME/pilezo2/images/ is listed in the menu, and shows;
#  - a second start reads the settings the first wrote (the player's background again),
#    and a top-ten entry goes to $HOME/.local/share/pilezo2/Pilezo2.sco.
#   installed-program.sh BUILD PREFIX APP-ID VERSION SHOT-CHECK AUDIO-ACTIVITY
set -euo pipefail

build="$(realpath "$1")" prefix="$2" app_id="$3" version="$4"
shot_check="$(realpath "$5")" activity="$(realpath "$6")"
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $1" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }
root="$work/stage$prefix"

# --- The tree -------------------------------------------------------------------------
expected=(
  bin/pilezo2 bin/pilezo2-directory
  "share/pilezo2/images/Espace.gif" "share/pilezo2/blocs/Dégradés.gif"
  "share/pilezo2/musiques/Pilezo2 - Chute libre.xm" share/pilezo2/sons/Pose.wav
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
  share/man/man6/pilezo2.6.gz share/man/man8/pilezo2-directory.8.gz
  lib/systemd/system/pilezo2-directory.service
  share/doc/pilezo2/copyright share/doc/pilezo2/changelog.gz
)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
for file in "${expected[@]}"; do [ -f "$root/$file" ] || fail "missing $file"; done
[ -x "$root/bin/pilezo2" ] || fail "bin/pilezo2 is not executable"
[ "$(readlink "$root/games/pilezo2")" = ../bin/pilezo2 ] || fail "games/pilezo2 does not lead to bin/pilezo2"
for size in 16 32 48 64 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is not $size pixels square"
done
grep -q "^ExecStart=$prefix/bin/pilezo2-directory " "$root/lib/systemd/system/pilezo2-directory.service" ||
  fail "the unit does not start the installed directory"
zcat "$root/share/man/man6/pilezo2.6.gz" | grep -q "Pilezo2 $version" || fail "pilezo2(6) lacks the version"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo lacks the release $version"
[ "$("$root/bin/pilezo2" --version)" = "pilezo2 $version" ] || fail "--version does not say $version"
echo "tree: ${#expected[@]} files in place"

# --- The validators: no error, no warning ---------------------------------------------
out=$(desktop-file-validate "$root/share/applications/$app_id.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
if grep -Eq '^[EW]:' <<< "$out"; then fail "appstreamcli: $out"; fi
echo "validators: clean"

# --- A start from an empty folder with a fresh home ------------------------------------
home="$work/home" here="$work/empty"
mkdir -p "$home/.local/share/pilezo2/images" "$here"
cp "$root/share/pilezo2/images/Nuit.gif" "$home/.local/share/pilezo2/images/Mon fond.gif"
cat > "$work/script" <<SCRIPT
wait 500
shot $work/start.png
key F2
dialog Nouvelle partie
key Return
mark started
wait 2500
shot $work/game.png
mark shot
menu Image Mon fond
wait 300
shot $work/mine.png
quit
SCRIPT
(cd "$here" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" "$root/games/pilezo2" --script "$work/script") \
  > "$work/marks" 2> "$work/log" || { cat "$work/log" >&2; fail "the installed program's script failed"; }

share="$root/share/pilezo2"
"$shot_check" "$work/start.png" "$share/images/Espace.gif" || fail "no shipped background at the start"
"$shot_check" "$work/game.png" "$share/images/Espace.gif" "$share/blocs/Dégradés.gif" ||
  fail "no shipped background or tiles during the game"
"$shot_check" "$work/mine.png" "$home/.local/share/pilezo2/images/Mon fond.gif" ||
  fail "the player's own background does not show"
[ -f "$work/out.raw" ] || fail "no audio was opened"
recording=$("$activity" "$work/out.raw")
echo "music: $recording"
[[ "$recording" == *"#"* ]] || fail "no music was heard"

ini="$home/.config/pilezo2/Pilezo2.ini"
[ -f "$ini" ] || fail "no $ini"
grep -q '^Image=Mon fond' "$ini" || fail "the player's background was not kept as the choice"
[ "$(stat -c %a "$home/.config/pilezo2")" = 700 ] || fail "the settings folder is not private"
leftovers=$(ls -A "$here")
[ -z "$leftovers" ] || fail "files written in the working folder: $leftovers"

# --- A second start: the settings are read back, a score is kept -----------------------
cat > "$work/script2" <<SCRIPT
wait 500
shot $work/again.png
key F2
dialog Nouvelle partie
key Return
keys 120 Shift 200
dialog
type Testeur
key Return
wait 500
quit
SCRIPT
(cd "$here" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  SDL_AUDIODRIVER=dummy "$root/bin/pilezo2" --script "$work/script2") \
  > /dev/null 2> "$work/log2" || { cat "$work/log2" >&2; fail "the second start's script failed"; }
"$shot_check" "$work/again.png" "$home/.local/share/pilezo2/images/Mon fond.gif" ||
  fail "the second start did not read back the chosen background"
score="$home/.local/share/pilezo2/Pilezo2.sco"
[ "$(stat -c %s "$score" 2>/dev/null)" = 161 ] || fail "no top ten in $score"
grep -q Testeur "$score" || fail "the new entry is not in $score"
leftovers=$(ls -A "$here")
[ -z "$leftovers" ] || fail "files written in the working folder: $leftovers"
echo "installed program: shipped data from the prefix, player's files in the home folder"
