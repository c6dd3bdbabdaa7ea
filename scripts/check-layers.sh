#!/usr/bin/env bash
# Fails when a library includes a header of a library above it. The layers, lowest first:
# platform, core, render, ui, game/play, game/shell; each sees only its own headers and those of the
# layers below. A layer's name is one folder or two (game/play). app/, tools/, tests/, fuzz/ and
# bench/ may include anything.
#   scripts/check-layers.sh [ROOT]    ROOT defaults to the repository
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
layers=(platform core render ui game/play game/shell)
bad=0
for rank in "${!layers[@]}"; do
  layer=${layers[$rank]}
  [ -d "$layer" ] || continue
  above=("${layers[@]:$((rank + 1))}")
  [ ${#above[@]} -gt 0 ] || continue
  pattern=$(IFS='|'; echo "${above[*]}")
  # Every quoted include whose leading path components name a layer above this one.
  while IFS= read -r hit; do
    echo "$hit: $layer/ must not include a header of a layer above it"
    bad=1
  done < <(find "$layer" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print0 |
    sort -z | xargs -0 -r grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(\.\./)*($pattern)/" || true)
done
if [ $bad -ne 0 ]; then
  echo "layer check failed"
  exit 1
fi
echo "layers hold"
