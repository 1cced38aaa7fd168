#!/usr/bin/env bash
# Sanitizer runs of the test suite:
#
#   bash scripts/test-sanitizers.sh
#
# 1. build/asan: the whole test suite (library, tests, tools; no
#    benchmarks) built with AddressSanitizer and UndefinedBehaviorSanitizer,
#    every finding fatal, and run with CTest;
# 2. build/tsan: the stress test (tests/stress) built with ThreadSanitizer
#    and run with 16 threads of 10000 calls each, and one prepared
#    transformation shared by 8 threads.
# Exits non-zero when a build fails, a test fails or a sanitizer reports.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

step() { printf '\n== %s\n' "$*"; }

# ---------------------------------------------------------------- ASan+UBSan
asan_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
step "ASan+UBSan build (build/asan)"
cmake -S "$root" -B "$root/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAGETRANS_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$asan_flags" -DCMAKE_CXX_FLAGS="$asan_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$root/build/asan" -j "$jobs"

step "ASan+UBSan tests"
# detect_leaks: the library allocates nothing, so any leak is a finding.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"
unset ASAN_OPTIONS UBSAN_OPTIONS

# --------------------------------------------------------------------- TSan
tsan_flags="-fsanitize=thread -fno-omit-frame-pointer"
step "ThreadSanitizer build of the stress test (build/tsan)"
cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAGETRANS_BUILD_BENCH=OFF -DLAGETRANS_BUILD_TOOLS=OFF \
  -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$root/build/tsan" -j "$jobs" --target test_stress test_prepared

step "ThreadSanitizer stress run: 16 threads x 10000 calls"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" LAGETRANS_STRESS_CALLS=10000 \
  "$root/build/tsan/tests/test_stress"

step "ThreadSanitizer: one prepared transformation shared by 8 threads"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  "$root/build/tsan/tests/test_prepared" --gtest_filter='*SharedByThreads*'

echo
echo "test-sanitizers.sh: ASan+UBSan suite and TSan stress run passed"
