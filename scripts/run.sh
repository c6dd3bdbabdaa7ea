#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/app/Quenlow "$@"
