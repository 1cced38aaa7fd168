#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 and runs them under Wine
# in a fresh, throw-away Wine prefix:
#
#   bash scripts/test-windows.sh
#
# 1. lagetrans.dll (the seven exports), lagetrans_prepared.dll (the C
#    interface of lagetrans/prepared.h), lagetrans.exe (the tool) and two
#    test programs; the export tables of both DLLs hold exactly their
#    functions, and nothing but system DLLs is imported;
# 2. the loader test of lagetrans.dll;
# 3. tools/prepared_dump, a C program against lagetrans_prepared.dll, over
#    every pair of the example systems, compared with the same program on
#    Linux (same result codes; values within 1 um or 1e-11 degrees, the
#    C runtimes' mathematical functions differing in their last bits);
# 4. the example files through lagetrans.exe: the output the Linux tool's
#    byte for byte, or but for numbers one unit apart in their last decimal
#    (scripts/compare-tool-output.py: the C runtimes' last bits), and the
#    same exit status;
# 5. that the DLLs take sin, cos, exp, log, pow and atan2 from msvcrt.dll;
# 6. a C++ program against the static library (tests/windows).
#
# Needs: cmake, g++-mingw-w64-x86-64, wine64, /usr/bin/python3, and a Linux
# build (build/ci, or LAGETRANS_LINUX_BUILD_DIR; configured and built here
# for the two programs when it is missing). The cross build goes to
# build/windows (LAGETRANS_WINDOWS_BUILD_DIR overrides it).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LAGETRANS_WINDOWS_BUILD_DIR:-$root/build/windows}"
linux_build="${LAGETRANS_LINUX_BUILD_DIR:-$root/build/ci}"
jobs="$(nproc 2>/dev/null || echo 2)"

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'test-windows: %s\n' "$*" >&2; exit 1; }

step "cross build into $build"
cmake -S "$root" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DLAGETRANS_BUILD_TESTS=OFF -DLAGETRANS_BUILD_BENCH=OFF -DLAGETRANS_BUILD_TOOLS=ON
cmake --build "$build" --target lagetrans loader_test lagetrans_prepared prepared_dump \
  lagetrans_cli static_link_test -j "$jobs"

dll="$build/lagetrans.dll"
prepared_dll="$build/lagetrans_prepared.dll"
loader="$build/loader_test.exe"
dump="$build/prepared_dump.exe"
tool="$build/lagetrans.exe"
for binary in "$dll" "$prepared_dll" "$loader" "$dump" "$tool"; do
  [[ -f "$binary" ]] || fail "$binary was not built"
done

objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || fail "$objdump not found"

# exported_names DLL: the names of its export table, sorted.
exported_names() {
  # The name pointer table lists one "[ordinal] name" line per exported name.
  "$objdump" -p "$1" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort
}

step "export table of lagetrans.dll"
exports="$(exported_names "$dll")"
expected="$(printf '%s\n' test_dll trans_dll transfm_dll translD_dll transla_dll \
  translz_dll transr_dll | sort)"
printf '%s\n' "$exports"
if [[ "$exports" != "$expected" ]]; then
  printf 'expected exactly:\n%s\n' "$expected" >&2
  fail "the export table of lagetrans.dll is not the seven undecorated names"
fi

step "export table of lagetrans_prepared.dll"
# Exactly the functions that lagetrans/prepared.h declares, undecorated.
exports="$(exported_names "$prepared_dll")"
expected="$(sed -n 's/^LAGETRANS_PREPARED_C_API [a-z0-9_]* \**\(lagetrans_[a-z0-9_]*\)(.*/\1/p' \
  "$root/include/lagetrans/prepared.h" | sort)"
echo "$(wc -l <<<"$exports") names"
if [[ "$exports" != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$exports") >&2 || true
  fail "the export table of lagetrans_prepared.dll is not the functions of prepared.h"
fi

step "imported DLLs"
# Statically linked against the compiler's runtime: only DLLs that every
# Windows installation has may be imported, and by the programs the
# library's own DLLs, which are shipped beside them.
for binary in "$dll" "$prepared_dll" "$loader" "$dump" "$tool"; do
  imports="$("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p')"
  printf '%s: %s\n' "$(basename "$binary")" "$(echo $imports)"
  allowed='kernel32|msvcrt|ucrtbase|api-ms-win-.*'
  [[ "$binary" == *.exe ]] && allowed="$allowed|lagetrans|lagetrans_prepared"
  while read -r name; do
    [[ -z "$name" ]] && continue
    shopt -s nocasematch
    if [[ ! "$name" =~ ^($allowed)\.dll$ ]]; then
      fail "$(basename "$binary") needs $name"
    fi
    shopt -u nocasematch
  done <<<"$imports"
done

step "mathematical functions from msvcrt.dll"
# mingw-w64's own sin, cos, exp, log, pow and atan2 are x87 code whose last
# bits depend on the processor; the library's are the system's.
for binary in "$dll" "$prepared_dll" "$tool"; do
  from_msvcrt="$("$objdump" -p "$binary" |
    awk '/DLL Name:/ { in_msvcrt = (tolower($3) == "msvcrt.dll"); next }
         in_msvcrt && NF == 3 && $2 ~ /^[0-9]+$/ { print $3 }')"
  for function in sin cos exp log pow atan2; do
    grep -qx "$function" <<<"$from_msvcrt" ||
      fail "$(basename "$binary") does not take $function from msvcrt.dll"
  done
  echo "$(basename "$binary"): sin cos exp log pow atan2 from msvcrt.dll"
done

step "loader test under Wine"
wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null 2>&1; then
    wine="$(command -v "$candidate")"
    break
  fi
done
[[ -n "$wine" ]] || fail "wine64 not found"
wineserver=""
for candidate in wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
  if command -v "$candidate" >/dev/null 2>&1; then
    wineserver="$(command -v "$candidate")"
    break
  fi
done

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
# No display, and no Mono or Gecko installers asking for one.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  if [[ -n "$wineserver" ]]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

status=0
(cd "$build" && timeout 600 "$wine" "$loader") || status=$?
[[ $status -eq 0 ]] || fail "loader test failed under Wine (exit status $status)"

step "a C++ program against the static library under Wine"
static_status=0
(cd "$root" && timeout 120 "$wine" "$build/static_link_test.exe" data/systems) || static_status=$?
[[ $static_status -eq 0 ]] || fail "static_link_test.exe failed under Wine (exit status $static_status)"

step "Linux programs to compare with ($linux_build)"
if [[ ! -f "$linux_build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$linux_build" --target prepared_dump lagetrans_cli -j "$jobs" >/dev/null
linux_dump="$linux_build/tools/prepared_dump/prepared_dump"
linux_tool="$linux_build/cli/lagetrans"

step "the C interface under Wine against Linux (tools/prepared_dump)"
for evaluation in --reference --fast; do
  flags=()
  [[ $evaluation == --fast ]] && flags=(--fast)
  echo "evaluation ${evaluation#--}:"
  (cd "$root" && timeout 600 "$wine" "$dump" "${flags[@]}" data/systems) >"$scratch/windows.txt" ||
    fail "prepared_dump.exe failed under Wine"
  (cd "$root" && "$linux_dump" "${flags[@]}" data/systems) >"$scratch/linux.txt" ||
    fail "prepared_dump failed"
  /usr/bin/python3 "$root/tools/prepared_dump/compare_dumps.py" "$scratch/linux.txt" \
    "$scratch/windows.txt" || fail "the Windows results differ from the Linux results"
done

step "lagetrans.exe under Wine against the Linux tool"
# Each run: the arguments, from the repository's root; stdout is compared
# byte for byte, and the exit status. A run marked "paths:" names files,
# which Windows joins with a backslash: compared with that one difference.
runs=(
  "transform -d data/systems -s 100 -t 489 --height n data/examples/points.txt"
  "transform -d data/systems -s 103 -t 432 data/examples/points.txt"
  "transform -d data/systems -s 100 -t 489 --height n data/examples/buero.csv"
  "transform -d data/systems -s 910 -t 432 data/examples/etrs89_geographic.csv"
  "transform -d data/systems -q -s 104 -t 910 --threads 3 data/examples/points.txt"
  "transform -d data/systems -s 103 -t 950 --strict data/examples/points.txt"
  "transform -d data/systems --no-grid -s 100 -t 489 --height n data/examples/points.txt"
  "paths: datum -d data/systems 103 432"
  "list -d data/systems"
  "paths: show -d data/systems 103"
  "message 1108"
)
mismatches=0
for run in "${runs[@]}"; do
  separators=same
  if [[ "$run" == paths:* ]]; then
    separators=joined
    run="${run#paths: }"
  fi
  read -r -a arguments <<<"$run"
  linux_status=0 windows_status=0
  (cd "$root" && "$linux_tool" "${arguments[@]}") >"$scratch/tool_linux.txt" \
    2>"$scratch/tool_linux.err" || linux_status=$?
  (cd "$root" && timeout 120 "$wine" "$tool" "${arguments[@]}") >"$scratch/tool_windows.txt" \
    2>"$scratch/tool_windows.err" || windows_status=$?
  if [[ $separators == joined ]]; then
    tr '\\' / <"$scratch/tool_windows.txt" >"$scratch/tool_windows.tmp"
    mv "$scratch/tool_windows.tmp" "$scratch/tool_windows.txt"
  fi
  if cmp -s "$scratch/tool_linux.txt" "$scratch/tool_windows.txt" &&
      [[ $linux_status -eq $windows_status ]]; then
    printf 'same: lagetrans %s (%s bytes, exit status %d)\n' "$run" \
      "$(wc -c <"$scratch/tool_linux.txt")" "$linux_status"
  elif [[ $linux_status -eq $windows_status ]] &&
      last_digits="$(/usr/bin/python3 "$root/scripts/compare-tool-output.py" \
        "$scratch/tool_linux.txt" "$scratch/tool_windows.txt")"; then
    printf 'same but for last decimals: lagetrans %s (%s; exit status %d)\n' "$run" \
      "$last_digits" "$linux_status"
  else
    printf 'DIFFERENT: lagetrans %s (exit status %d and %d)\n' "$run" "$linux_status" \
      "$windows_status"
    diff "$scratch/tool_linux.txt" "$scratch/tool_windows.txt" | head -20 || true
    head -5 "$scratch/tool_windows.err"
    mismatches=$((mismatches + 1))
  fi
done
# Without GDAL in the cross build, a vector file is refused with a message.
windows_status=0
(cd "$root" && "$wine" "$tool" transform -d data/systems -s 103 -t 432 parcels.gpkg out.gpkg) \
  >/dev/null 2>"$scratch/vector.err" || windows_status=$?
cat "$scratch/vector.err"
if [[ $windows_status -eq 0 ]] || ! grep -qi "vector" "$scratch/vector.err"; then
  fail "lagetrans.exe did not refuse a vector file with a message"
fi
[[ $mismatches -eq 0 ]] || fail "$mismatches runs of lagetrans.exe differ from the Linux tool"
echo "test-windows: passed"
