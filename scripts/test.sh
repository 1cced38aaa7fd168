#!/usr/bin/env bash
# The whole test run, on a fresh Debian 12 machine as root:
#
#   bash scripts/test.sh
#
# 1. installs the packages the tests need (those already installed are
#    skipped),
# 2. configures and builds everything (library, tests, benchmarks, tools)
#    with GCC into build/ci, and runs the tests with CTest,
# 3. builds the same with clang 14 into build/clang (without benchmarks,
#    and with the fast kernels' baseline compilation only), runs its
#    tests, and compares the results of trans_dll of the two builds over
#    every pair of the example systems (tools/dump_transformations),
# 4. builds and installs the Python package and runs its tests with
#    /usr/bin/python3 (scripts/test-python.sh),
# 5. cross-builds the Windows DLLs and the tool and runs them under Wine
#    against the Linux build (scripts/test-windows.sh),
# 6. runs scripts/test-sanitizers.sh and scripts/test-fuzz.sh where they
#    exist.
# Benchmarks are built, not run. Exits non-zero when any step fails.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/ci"
jobs="$(nproc 2>/dev/null || echo 2)"

packages=(
  cmake g++ pkg-config libgtest-dev libbenchmark-dev
  libgeographiclib-dev geographiclib-tools libproj-dev proj-bin proj-data libsleef-dev
  libgdal-dev gdal-bin
  g++-mingw-w64-x86-64 wine64
  mono-mcs mono-runtime
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  hyperfine
  python3-dev python3-pip python3-setuptools python3-wheel python3-build
  pybind11-dev python3-pybind11 python3-numpy python3-pytest
  python3-shapely python3-geopandas python3-pyproj
)

step() { printf '\n==== %s\n' "$*"; }

step "packages"
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "installing: ${missing[*]}"
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "test.sh: installing packages needs root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update || exit 1
  apt-get install -y -q "${missing[@]}" </dev/null || exit 1
else
  echo "all installed"
fi

failed=()
failed_logs=()
steps_run=0
# Each step's output also goes to a log, so that the end of the run can
# repeat what a failed step printed last: the end is what a CI summary shows.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
run_step() {
  local name="$1"
  shift
  step "$name"
  local start=$SECONDS
  steps_run=$((steps_run + 1))
  local log="$logs/$steps_run.log"
  "$@" 2>&1 | tee "$log"
  if [[ ${PIPESTATUS[0]} -eq 0 ]]; then
    echo "---- $name: ok ($((SECONDS - start)) s)"
    rm -f "$log"
  else
    echo "---- $name: FAILED ($((SECONDS - start)) s)"
    failed+=("$name")
    failed_logs+=("$log")
    return 1
  fi
}

# build_release DIR CMAKE_ARGUMENTS...: a Release build of everything the
# arguments leave on.
build_release() {
  local dir="$1"
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" &&
    cmake --build "$dir" -j "$jobs"
}

# compare_builds A B: trans_dll of two builds over every pair of the example
# systems; fails when a result code differs or an output beyond its last bits.
compare_builds() {
  local a="$1" b="$2" tool=tools/dump_transformations/dump_transformations
  local dump_a="$b/results-${a##*/}.txt" dump_b="$b/results-${b##*/}.txt"
  "$a/$tool" "$root/data/systems" >"$dump_a" &&
    "$b/$tool" "$root/data/systems" >"$dump_b" &&
    "$a/$tool" --compare "$dump_a" "$dump_b"
}

clang_build="$root/build/clang"
gcc_built=0
if run_step "build (build/ci, GCC)" build_release "$build"; then
  gcc_built=1
  run_step "ctest (GCC)" ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi
# The clang build keeps the fast kernels to the baseline compilation (no
# AVX2 lanes, no SLEEF), so that the tests run both: the GCC build takes
# the widest the processor has.
if run_step "build (build/clang, clang 14)" build_release "$clang_build" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DLAGETRANS_BUILD_BENCH=OFF \
    -DLAGETRANS_AVX2_LANES=OFF; then
  run_step "ctest (clang)" ctest --test-dir "$clang_build" --output-on-failure -j "$jobs"
  if ((gcc_built)); then
    run_step "results of the GCC and the clang build" compare_builds "$build" "$clang_build"
  fi
fi
run_step "python package" bash "$root/scripts/test-python.sh"
run_step "windows DLL under Wine" bash "$root/scripts/test-windows.sh"
for script in test-sanitizers.sh test-fuzz.sh; do
  if [[ -f "$root/scripts/$script" ]]; then
    run_step "$script" bash "$root/scripts/$script"
  fi
done

echo
if ((${#failed[@]} > 0)); then
  for k in "${!failed[@]}"; do
    printf '\n==== the last lines of the failed step [%s]\n' "${failed[$k]}"
    tail -n 40 "${failed_logs[$k]}"
  done
  echo
  printf 'test.sh: FAILED steps:'
  printf ' [%s]' "${failed[@]}"
  printf '\n'
  exit 1
fi
echo "test.sh: every step passed"
