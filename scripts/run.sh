#!/usr/bin/env bash
# Installs what is missing, builds the program and the game's content, and starts the game in a
# window on the packed installation of the build tree (QUENLOW_INSTALLATION chooses another, such
# as build/default/game/loose). Further arguments go to the game (--pref-dir DIR, --lang CODE).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
installation="${QUENLOW_INSTALLATION:-build/default/game/packed}"
if [[ -d "$installation/bin" ]]; then
  exec build/default/app/Quenlow --program-dir "$(cd "$installation/bin" && pwd)/" "$@"
fi
echo "run.sh: no installation at $installation; starting on the program's own folder" >&2
exec build/default/app/Quenlow "$@"
