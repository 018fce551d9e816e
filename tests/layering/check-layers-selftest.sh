#!/usr/bin/env bash
# The layer check must catch each kind of forbidden include, planted one at a time in a
# small tree of its own, and pass that tree when nothing is planted.
set -uo pipefail
check=$(realpath "${1:?usage: check-layers-selftest.sh CHECK_SCRIPT}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_clean_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"/{base/settings,engine,render/qt,audio/xm,audio/output,net,resources,directory,shell/app,tools/gen,tests/support}
  cd "$scratch/tree" || exit 2
  echo '#include "base/settings/Settings.h"' > engine/Game.cpp
  printf '#include "engine/Game.h"\n#include "base/text/Cp1252.h"\n' > render/Well.cpp
  echo '#include <QPainter>' > render/qt/Canvas.cpp
  echo '#include <SDL.h>' > audio/output/Out.cpp
  echo '#include "net/Server.h"' > directory/Service.cpp
  printf '#include "render/Well.h"\n#include <QWidget>\n' > shell/app/Window.cpp
  echo '#include "audio/xm/Loader.h"' > tools/gen/Gen.cpp
}

# file to plant | its include line
cases=(
  'engine/Bad.cpp|#include "shell/app/App.h"'
  'engine/Bad.cpp|#include "render/Well.h"'
  'render/Bad.cpp|#include "shell/app/App.h"'
  'net/Bad.h|#include "shell/app/App.h"'
  'audio/xm/Bad.cpp|#include "net/Server.h"'
  'base/settings/Bad.cpp|#include "engine/Game.h"'
  'shell/app/Bad.cpp|#include "tests/support/Helper.h"'
  'engine/Bad.cpp|#include "tools/gen/Gen.h"'
  'tools/gen/Bad.cpp|#include "shell/app/App.h"'
  'engine/Bad.cpp|#include <QString>'
  'audio/xm/Bad.cpp|#include <SDL.h>'
  'net/Bad.cpp|  #  include "shell/app/App.h"'
)

failures=0
make_clean_tree
if ! out=$(bash "$check" "$scratch/tree"); then
  echo "FAIL: the clean tree was refused:"; echo "$out"; failures=$((failures + 1))
fi

for entry in "${cases[@]}"; do
  file=${entry%%|*}
  include=${entry#*|}
  make_clean_tree
  echo "$include" > "$file"
  if out=$(bash "$check" "$scratch/tree"); then
    echo "FAIL: $file with '$include' passed the check"; failures=$((failures + 1))
  elif ! grep -q "^$file:1:" <<<"$out"; then
    echo "FAIL: $file with '$include' was refused without naming the file:"; echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $(head -n 1 <<<"$out")"
  fi
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all ${#cases[@]} planted includes caught"
