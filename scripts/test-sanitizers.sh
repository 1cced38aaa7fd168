#!/usr/bin/env bash
# Sanitizer runs of the test suite:
#
#   bash scripts/test-sanitizers.sh
#
# 1. build/asan (GCC) and build/asan-clang (clang 14): the whole test suite
#    (library, tests, tools; no benchmarks) built with AddressSanitizer and
#    UndefinedBehaviorSanitizer, every finding fatal, and every test that
#    CTest knows run. clang links its sanitizer runtime into the
#    executables only; CMakeLists.txt then leaves the library's symbols of
#    the runtime to them (no --no-undefined).
# 2. build/tsan (GCC): the whole test suite built with ThreadSanitizer and
#    run with CTest, then the stress test (tests/stress) again with 16
#    threads of 10000 calls each, the C interface's test of one
#    transformation on 12 threads while its handle is closed, and the tool's
#    pipeline with 8 worker threads against one. (The ASan suites run the C
#    interface's tests of every error path: null, closed and forged
#    handles, refused arguments, load failures.) GCC's ThreadSanitizer: clang 14's has been
#    seen to crash before main on kernels with more address-space
#    randomisation (vm.mmap_rnd_bits), GCC's runs.
# Exits non-zero when a build fails, a test fails or a sanitizer reports.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

# Each step with the seconds since the start of the script.
step() { printf '\n== %s (at %d s)\n' "$*" "$SECONDS"; }

# Sanitizer builds at -O1 with line tables only: the level the sanitizers'
# authors advise, with stack traces that name file and line, at about half
# the compile time of -O2 with full debug information.
build_type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
            -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1")

# ---------------------------------------------------------------- ASan+UBSan
asan_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# asan_suite DIR C_COMPILER CXX_COMPILER: builds and runs the whole suite.
asan_suite() {
  local dir="$1" cc="$2" cxx="$3"
  step "ASan+UBSan build with $cxx ($dir)"
  cmake -S "$root" -B "$dir" "${build_type[@]}" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DLAGETRANS_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$asan_flags" -DCMAKE_CXX_FLAGS="$asan_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build "$dir" -j "$jobs"

  step "ASan+UBSan tests with $cxx"
  # detect_leaks: the library allocates nothing, so any leak is a finding.
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

asan_suite "$root/build/asan" gcc g++
asan_suite "$root/build/asan-clang" clang-14 clang++-14

# --------------------------------------------------------------------- TSan
tsan_flags="-fsanitize=thread -fno-omit-frame-pointer"
tsan="$root/build/tsan"
step "ThreadSanitizer build with GCC ($tsan)"
cmake -S "$root" -B "$tsan" "${build_type[@]}" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DLAGETRANS_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$tsan" -j "$jobs"

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
step "ThreadSanitizer tests"
ctest --test-dir "$tsan" --output-on-failure -j "$jobs"

step "ThreadSanitizer stress run: 16 threads x 10000 calls"
LAGETRANS_STRESS_CALLS=10000 "$tsan/tests/test_stress"

step "ThreadSanitizer run of the C interface: 12 threads on one transformation, closed meanwhile"
LAGETRANS_C_THREADS=12 "$tsan/tests/test_prepared_c" \
  --gtest_filter='PreparedC.OneTransformationOnManyThreadsAndClosedMeanwhile'
unset TSAN_OPTIONS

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
  TSAN_OPTIONS="halt_on_error=1" "$tsan/cli/lagetrans" transform -q \
    -d "$root/data/systems" -s 103 -t 432 --height n --threads "$threads" \
    "$tsan_work/points.txt" "$tsan_work/out_$threads.txt" 2>"$tsan_work/err_$threads.txt" ||
    [[ $? -eq 1 ]]
done
cmp "$tsan_work/out_1.txt" "$tsan_work/out_8.txt"
cmp "$tsan_work/err_1.txt" "$tsan_work/err_8.txt"
rm -rf "$tsan_work"

echo
echo "test-sanitizers.sh: ASan+UBSan suites (GCC, clang), TSan suite, stress and tool runs (GCC) passed ($SECONDS s)"
