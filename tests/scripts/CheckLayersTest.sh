#!/usr/bin/env bash
# The layer check on small trees built here: each case is one file with one include, and whether the
# check must pass. Last, the check must pass on the repository itself.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file | include line | expected: pass or fail
cases=(
  'platform/ZelFiles.cpp|#include "core/ZelLogEngine.h"|fail'
  'platform/sub/Deep.h|  #  include "render/ZelSurface.h"|fail'
  'core/ZelSound.cpp|#include "render/ZelPictures.h"|fail'
  'render/ZelFont.h|#include "ui/ZelLabel.h"|fail'
  'ui/ZelForm.cpp|#include "game/shell/TZelGameEngine.h"|fail'
  'core/ZelHash.cpp|#include "../render/ZelSurface.h"|fail'
  'core/ZelSound.cpp|#include "platform/ZelAudio.h"|pass'
  'render/ZelFont.cpp|#include "core/ZelParser.h"|pass'
  'game/play/Game.cpp|#include "ui/ZelForm.h"|pass'
  'game/play/GameWalk.cpp|#include "game/shell/ZelGameEngine.h"|fail'
  'game/play/sub/Deep.h|#include "../../game/shell/ZelOptions.h"|fail'
  'game/play/GameWalk.cpp|#include "../shell/ZelOptions.h"|fail'
  'game/play/GameWalk.cpp|#include "./GameTicks.h"|pass'
  'ui/ZelForm.cpp|#include "game/Other.h"|fail'
  'render/ZelFont.cpp|#include "../game/play/Game.h"|fail'
  'game/shell/ZelTitle.cpp|#include "game/play/Game.h"|pass'
  'game/shell/ZelTitle.cpp|#include "game/shellfish/Other.h"|pass'
  'app/main.cpp|#include "game/shell/Engine.h"|pass'
  'tests/platform/Test.cpp|#include "game/play/Game.h"|pass'
  'platform/ZelWindowSDL.cpp|#include <core/not-ours.h>|pass'
  'platform/ZelPaths.cpp|// #include "core/AsciiCase.h" was here|pass'
)

n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  n=$((n + 1))
  tree="$work/case$n"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [ "$expected" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $file with '$line' should pass; the check said: $output"
    failures=$((failures + 1))
  elif [ "$expected" = fail ]; then
    if [ $status -eq 0 ]; then
      echo "FAIL: $file with '$line' should fail, the check passed"
      failures=$((failures + 1))
    elif ! grep -qF "$file:1:" <<<"$output"; then
      echo "FAIL: $file with '$line' failed without naming the file and line: $output"
      failures=$((failures + 1))
    fi
  fi
done

if ! output=$("$check" "$here/../.." 2>&1); then
  echo "FAIL: the repository breaks its layers: $output"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "all $n cases and the repository hold"
exit $((failures > 0))
