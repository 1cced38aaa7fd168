#!/usr/bin/env bash
# Long fuzzing run of every reader, for the figures of the reliability note:
#
#   bash scripts/fuzz-long.sh [CPU_MINUTES] [WORKERS]
#
# Builds the fuzz targets (as scripts/test-fuzz.sh does, into build/fuzz)
# and fuzzes every target at the same time, each with WORKERS processes
# (default 3) that share one corpus, for CPU_MINUTES (default 30) of CPU
# time per target in all: five targets with three workers keep 15 cores
# busy for ten minutes. Everything goes to build/fuzz/long/<target>/:
# the corpus (seeded from fuzz/corpus/<target>), the workers' logs
# fuzz-N.log and any crashing input.
#
# At the end it prints, per target, libFuzzer's final statistics summed over
# the workers (total executions, executions per second) and the coverage of
# the final corpus, measured by replaying it once (cov: covered edges, ft:
# features). Exits non-zero when any worker found something.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cpu_minutes="${1:-30}"
workers="${2:-3}"
build="$root/build/fuzz"
long="$build/long"
targets=(fuzz_catalogue fuzz_definition fuzz_height_model fuzz_transr fuzz_messages fuzz_prepared)
seconds=$(((cpu_minutes * 60 + workers - 1) / workers))

echo "== fuzz build (build/fuzz, clang 14)"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAGETRANS_BUILD_FUZZERS=ON -DLAGETRANS_BUILD_TESTS=OFF \
  -DLAGETRANS_BUILD_BENCH=OFF -DLAGETRANS_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target lagetrans_fuzzers

scratch=/tmp
if [[ -d /dev/shm && -w /dev/shm ]]; then scratch=/dev/shm; fi

# Inputs up to 64 KiB: long enough for lines beyond the 999-character
# line buffer and for larger grids.
max_len() {
  case "$1" in
    fuzz_transr | fuzz_messages) echo 4096 ;;
    *) echo 65536 ;;
  esac
}

echo "== fuzzing ${#targets[@]} targets, $workers workers x $seconds s each"
for target in "${targets[@]}"; do
  dir="$long/$target"
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  cp "$root/fuzz/corpus/$target/"* "$dir/corpus/"
  (
    cd "$dir"
    TMPDIR="$scratch" "$build/fuzz/$target" -jobs="$workers" -workers="$workers" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")" \
      -print_final_stats=1 -artifact_prefix="$dir/" corpus >"$dir/jobs.log" 2>&1 || true
  ) &
done
wait

echo
echo "== results (CPU time per target: $workers x $seconds s)"
printf '%-18s %14s %10s %8s %8s %8s  %s\n' target "total execs" "exec/s" cov ft corpus findings
found=0
for target in "${targets[@]}"; do
  dir="$long/$target"
  execs=0
  rate=0
  for log in "$dir"/fuzz-*.log; do
    n=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -1)
    r=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log" | tail -1)
    execs=$((execs + ${n:-0}))
    rate=$((rate + ${r:-0}))
  done
  # Coverage of the final corpus: replay it once without mutating.
  replay=$(TMPDIR="$scratch" "$build/fuzz/$target" -runs=0 -max_len="$(max_len "$target")" \
    "$dir/corpus" 2>&1 | grep -E 'INITED' | tail -1)
  cov=$(sed -E 's/.*cov: ([0-9]+).*/\1/' <<<"$replay")
  ft=$(sed -E 's/.*ft: ([0-9]+).*/\1/' <<<"$replay")
  units=$(find "$dir/corpus" -type f | wc -l)
  findings=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  printf '%-18s %14d %10d %8s %8s %8d  %d\n' "$target" "$execs" "$rate" "$cov" "$ft" "$units" "$findings"
  if ((findings > 0)); then
    found=1
    find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
      -o -name 'oom-*' \) -printf '    %p\n'
  fi
done

if ((found)); then
  echo "fuzz-long.sh: findings above; the logs are in $long/<target>/fuzz-N.log"
  exit 1
fi
echo "fuzz-long.sh: no finding"
