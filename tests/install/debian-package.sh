#!/usr/bin/env bash
# The Debian package, built with cpack from the already-built tree into a folder of its
# own: its name, its file list (everything under /usr, the data, the desktop files, the
# unit installed but enabled by nothing), its Depends (libraries from dpkg-shlibdeps, the
# font and Qt's platform plugins), the unpacked program's version, and lintian's verdict.
#   debian-package.sh BUILD APP-ID VERSION
set -euo pipefail

build="$(realpath "$1")" app_id="$2" version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$work/out/pilezo2_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no $(basename "$deb")"; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# --- The files --------------------------------------------------------------------------
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | sort > "$work/files"
expected=(
  /usr/bin/pilezo2 /usr/bin/pilezo2-directory /usr/games/pilezo2
  "/usr/share/pilezo2/images/Espace.gif" "/usr/share/pilezo2/blocs/Dégradés.gif"
  "/usr/share/pilezo2/musiques/Pilezo2 - Chute libre.xm" /usr/share/pilezo2/sons/Perdu.wav
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/icons/hicolor/256x256/apps/$app_id.png" "/usr/share/icons/hicolor/16x16/apps/$app_id.png"
  /usr/share/man/man6/pilezo2.6.gz /usr/share/man/man8/pilezo2-directory.8.gz
  /usr/share/doc/pilezo2/copyright /usr/share/doc/pilezo2/changelog.gz
  /usr/lib/systemd/system/pilezo2-directory.service
)
for file in "${expected[@]}"; do grep -qxF "$file" "$work/files" || fail "the package lacks $file"; done
outside=$(grep -v -e '^/usr' -e '^/$' -e '^$' "$work/files" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
if grep -q -e '^/usr/local' -e '\.wants' "$work/files"; then fail "a file under /usr/local or an enabled unit"; fi
dpkg-deb -e "$deb" "$work/control"
for script in postinst preinst prerm postrm; do
  [ ! -e "$work/control/$script" ] || fail "the package runs a $script script"
done
echo "files: $(wc -l < "$work/files") entries, all under /usr"

# --- Depends ----------------------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
tr ',' '\n' <<< "$depends" | sed 's/(.*//; s/ //g' > "$work/depends"
for package in fonts-liberation qt6-qpa-plugins libqt6widgets6 libqt6gui6 libsdl2-2.0-0 libc6 libstdc++6; do
  grep -qxF "$package" "$work/depends" || fail "Depends lacks $package"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"

# --- The unpacked program ---------------------------------------------------------------
dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/pilezo2" --version)" = "pilezo2 $version" ] || fail "the packaged program's version"
grep -q '^ExecStart=/usr/bin/pilezo2-directory ' "$work/root/usr/lib/systemd/system/pilezo2-directory.service" ||
  fail "the unit does not start /usr/bin/pilezo2-directory"
file "$work/root/usr/bin/pilezo2" | grep -q ', stripped' || fail "the program is not stripped"

# --- lintian: no error ------------------------------------------------------------------
if command -v lintian > /dev/null; then
  lintian --no-cfg "$deb" > "$work/lintian" 2>&1 || true
  cat "$work/lintian"
  if grep -q '^E:' "$work/lintian"; then fail "lintian reports errors"; fi
  echo "lintian: no error"
else
  fail "lintian is not installed (tools/setup.sh installs it)"
fi
