#!/usr/bin/env bash
# Fails when a name in game/, ui/ or platform/ZelFiles.* breaks the house style: clang-tidy's
# naming check alone (.clang-tidy holds the rules and the system's own names it lets through), on
# the default build's compile commands, one file per clang-tidy run, several at once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
jobs=${ZEL_JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset default >/dev/null
fi
git ls-files 'game/*.cpp' 'ui/*.cpp' 'platform/ZelFiles.cpp' |
  xargs -r -P "$jobs" -n 1 clang-tidy -p "$build" --quiet --checks='-*,readability-identifier-naming' \
    --warnings-as-errors='*' 2> >(grep -v -E '^[0-9]+ (warnings?|errors?) generated\.$|^Error while processing|^Suppressed [0-9]+ warnings|^Use -header-filter|NOLINT' >&2) ||
  { echo "check-names: names above break the house style (.clang-tidy)" >&2; exit 1; }
echo "check-names: names follow the house style"
