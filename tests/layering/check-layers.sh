#!/usr/bin/env bash
# Checks that every #include of the project points down the layers:
#
#   base        the foundation: settings, INI file, text conversions, file replace
#   engine      game rules                      uses base
#   render      drawing                         uses base, engine
#   audio       module player, mixer, sound     uses base, engine
#   net         protocol, server, client        uses base, engine
#   resources   menus, dialogs, icon            uses base
#   directory   the directory service           uses base, engine, net
#   shell       the window program              uses everything above
#   tools       generators and utilities        uses the game's libraries, not shell
#   tests, bench                                use anything
#
# and that only the platform backends include Qt or SDL headers. Prints each include that
# crosses a forbidden edge and exits 1 when there is one.
#
# Usage: check-layers.sh SOURCE_ROOT
set -uo pipefail
root=${1:?usage: check-layers.sh SOURCE_ROOT}
cd "$root" || exit 2

# Folders each top folder may include from (its own always included).
declare -A allowed=(
  [base]="base"
  [engine]="base engine"
  [render]="base engine render"
  [audio]="base engine audio"
  [net]="base engine net"
  [resources]="base resources"
  [directory]="base engine net directory"
  [shell]="base engine render audio net resources shell"
  [tools]="base engine render audio net resources tools"
)

# Where Qt and SDL headers may appear: the window program, the drawing and sound backends,
# the dialog templates and the one Qt text crossing.
platform_paths='^(shell/|resources/|tools/|tests/|bench/|render/qt/|audio/output/|audio/control/|base/text/QtCp1252)'

violations=0
report() {
  echo "$1"
  violations=$((violations + 1))
}

while IFS= read -r -d '' file; do
  top=${file%%/*}
  [ -n "${allowed[$top]+set}" ] || continue
  while IFS=: read -r line text; do
    target=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/p' <<<"$text")
    [ -n "$target" ] || continue
    [ -d "$target" ] || continue
    case " ${allowed[$top]} " in
      *" $target "*) ;;
      *) report "$file:$line: $top may not include from $target/: $text" ;;
    esac
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  if ! [[ $file =~ $platform_paths ]]; then
    while IFS=: read -r line text; do
      report "$file:$line: only the platform backends include Qt or SDL: $text"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]|SDL)' "$file")
  fi
done < <(find base engine render audio net resources directory shell tools \
           -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) -print0 2>/dev/null)

if [ "$violations" -gt 0 ]; then
  echo "$violations include(s) cross a forbidden edge"
  exit 1
fi
echo "every include points down the layers"
