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

step "ThreadSanitizer build of the tool (build/tsan-tool)"
cmake -S "$root" -B "$root/build/tsan-tool" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAGETRANS_BUILD_BENCH=OFF -DLAGETRANS_BUILD_TESTS=OFF \
  -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$root/build/tsan-tool" -j "$jobs" --target lagetrans_cli

step "ThreadSanitizer run of the tool's pipeline: 60000 lines, 8 worker threads"
# Points with comments, failures and unreadable lines between them, more
# blocks than the pipeline holds at once; the output must equal one thread's.
tsan_work="$(mktemp -d)"
awk 'BEGIN { for (i = 0; i < 60000; i++) {
    if (i % 97 == 0) print "# comment " i; else if (i % 1001 == 0) print "F" i " 1e30 1e30 0";
    else if (i % 1003 == 0) print "bad line " i;
    else printf "P%d %.3f %.3f %.1f\n", i, 5300000 + 7 * i, 3400000 + 3 * i, i % 900 } }' \
  > "$tsan_work/points.txt"
for threads in 1 8; do
  TSAN_OPTIONS="halt_on_error=1" "$root/build/tsan-tool/cli/lagetrans" transform -q \
    -d "$root/data/systems" -s 103 -t 432 --height n --threads "$threads" \
    "$tsan_work/points.txt" "$tsan_work/out_$threads.txt" 2>"$tsan_work/err_$threads.txt" ||
    [[ $? -eq 1 ]]
done
cmp "$tsan_work/out_1.txt" "$tsan_work/out_8.txt"
cmp "$tsan_work/err_1.txt" "$tsan_work/err_8.txt"
rm -rf "$tsan_work"

echo
echo "test-sanitizers.sh: ASan+UBSan suite, TSan stress run and TSan tool run passed"
