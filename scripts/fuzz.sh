#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZEL_FUZZ_SECONDS:-30}
jobs=${ZEL_JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
status=0
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  corpus=fuzz/corpus/$name
  work=build/fuzz/corpus-$name
  rm -rf "$work" && mkdir -p "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "== fuzz $name (${seconds}s)"
  if ! ASAN_OPTIONS=detect_leaks=1 build/fuzz/$name -max_total_time="$seconds" -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=0 "$work" > "build/fuzz/$name.log" 2>&1; then
    tail -n 60 "build/fuzz/$name.log"
    echo "fuzz target $name failed"
    status=1
  fi
done
exit $status
