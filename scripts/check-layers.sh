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
  # Below the game, every folder of game/ is above, not only the two named ones.
  case $layer in game/*) ;; *) pattern="$pattern|game" ;; esac
  # Every quoted include; a relative one ("../shell/X.h") counts by the path it reaches from its
  # file's folder as well as by its own text.
  while IFS= read -r hit; do
    file=${hit%%:*}
    [[ ${hit#*:*:} =~ \"([^\"]*)\" ]] || continue
    include=${BASH_REMATCH[1]}
    reached=${include#./}
    while [ "${reached#../}" != "$reached" ]; do reached=${reached#../}; done
    resolved=$reached
    case $include in ./* | ../*) resolved=$(realpath -m --relative-to=. "$(dirname "$file")/$include") ;; esac
    if [[ $reached =~ ^($pattern)/ || $resolved =~ ^($pattern)/ ]]; then
      echo "$hit: $layer/ must not include a header of a layer above it"
      bad=1
    fi
  done < <(find "$layer" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print0 |
    sort -z | xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)
done
if [ $bad -ne 0 ]; then
  echo "layer check failed"
  exit 1
fi
echo "layers hold"
