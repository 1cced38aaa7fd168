#!/usr/bin/env bash
# Short fuzzing run of every reader, as CI does it:
#
#   bash scripts/test-fuzz.sh [SECONDS]
#
# Builds the libFuzzer targets of fuzz/ with clang 14 (ASan and UBSan on)
# into build/fuzz and runs each for SECONDS (fuzz_ntv2 for at most 30) from
# its seed corpus in fuzz/corpus, as many at a time as there are cores (at least
# one). New inputs go to build/fuzz/run/<target>/corpus, a crashing input
# to build/fuzz/run/<target>/; the seed corpus in the repository is not
# changed. Without SECONDS the targets share about two minutes of the
# machine's cores: 60 s each where there are cores enough to run them side by
# side, down to 30 s each on two cores. Exits non-zero when a build fails or any target finds a crash,
# a leak, a time-out or a violated contract.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
cores="$(nproc 2>/dev/null || echo 2)"
targets=(fuzz_catalogue fuzz_definition fuzz_height_model fuzz_transr fuzz_messages fuzz_prepared
         fuzz_delimited_text fuzz_ntv2)
if (($# > 0)); then
  seconds="$1"
else
  # Rounds of as many targets as there are cores, within about 120 s.
  rounds=$(((${#targets[@]} + cores - 1) / cores))
  seconds=$((120 / rounds))
  if ((seconds > 60)); then seconds=60; fi
  if ((seconds < 30)); then seconds=30; fi
fi

# Targets that run shorter than SECONDS in this short run (seconds at most).
declare -A cap=([fuzz_ntv2]=30)

echo "== fuzz build (build/fuzz, clang 14)"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAGETRANS_BUILD_FUZZERS=ON -DLAGETRANS_BUILD_TESTS=OFF \
  -DLAGETRANS_BUILD_BENCH=OFF -DLAGETRANS_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j "$cores" --target lagetrans_fuzzers

# The targets write their input to a file on every run: a memory file
# system makes that cheap.
scratch=/tmp
if [[ -d /dev/shm && -w /dev/shm ]]; then scratch=/dev/shm; fi

run_target() {
  local target="$1"
  local dir="$build/run/$target"
  local time="$seconds"
  if [[ -n "${cap[$target]:-}" ]] && ((time > cap[$target])); then time="${cap[$target]}"; fi
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  if TMPDIR="$scratch" "$build/fuzz/$target" -max_total_time="$time" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/" \
      "$dir/corpus" "$root/fuzz/corpus/$target" >"$dir/log" 2>&1; then
    echo "ok      $target: $(grep -E 'DONE +cov' "$dir/log" | tail -1)"
  else
    echo "FAILED  $target (log: $dir/log)"
    grep -E 'ERROR|contract violated|runtime error|Test unit written' "$dir/log" | head -5
    return 1
  fi
}

echo "== fuzzing each target for $seconds s, $cores at a time"
failed=0
running=0
for target in "${targets[@]}"; do
  if ((running >= cores)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done

if ((failed)); then
  echo "test-fuzz.sh: a fuzz target failed"
  exit 1
fi
echo "test-fuzz.sh: every fuzz target ran $seconds s without a finding"
