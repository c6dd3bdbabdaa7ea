#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus (and
# its dictionary, fuzz/dict/<target>.dict, when there is one). The targets run side by side, half as
# many at a time as there are build jobs; each input has a time limit of its own. Logs, the grown
# corpora and any crashing input stay in build/fuzz/.
#   ZEL_FUZZ_SECONDS  time per target (30)
#   ZEL_JOBS          build jobs (all processors); targets at a time: half of it, at least one
#   ZEL_FUZZ_ONLY     run only the targets whose names match this extended regular expression
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZEL_FUZZ_SECONDS:-30}
jobs=${ZEL_JOBS:-$(nproc)}
parallel=$((jobs / 2 > 0 ? jobs / 2 : 1))
only=${ZEL_FUZZ_ONLY:-.}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
out=build/fuzz

# Runs one target; its exit status goes to $out/<name>.status.
run_target() {
  local name=$1
  local corpus=fuzz/corpus/$name
  local work=$out/corpus-$name
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
                 -print_final_stats=0 -artifact_prefix="$out/$name-")
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  rm -rf "$work" && mkdir -p "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  local status=0
  ASAN_OPTIONS=detect_leaks=1 "$out/$name" "${options[@]}" "$work" > "$out/$name.log" 2>&1 || status=$?
  echo "$status" > "$out/$name.status"
}

names=()
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  [[ $name =~ $only ]] || continue
  names+=("$name")
  rm -f "$out/$name.status"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "== fuzz $name (${seconds}s)"
  run_target "$name" &
done
wait

status=0
for name in "${names[@]}"; do
  if [ "$(cat "$out/$name.status" 2>/dev/null || echo 1)" != 0 ]; then
    tail -n 60 "$out/$name.log"
    echo "fuzz target $name failed"
    status=1
  else
    echo "fuzz target $name: $(find "$out/corpus-$name" -type f | wc -l) inputs in its corpus"
  fi
done
exit $status
