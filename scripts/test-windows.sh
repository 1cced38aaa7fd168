#!/usr/bin/env bash
# Cross-builds lagetrans.dll and the loader test for 64-bit Windows with
# mingw-w64, checks the DLL's export and import tables, and runs the loader
# test under Wine in a fresh, throw-away Wine prefix.
#
#   bash scripts/test-windows.sh
#
# Needs: cmake, g++-mingw-w64-x86-64, wine64. The build goes to
# build/windows (LAGETRANS_WINDOWS_BUILD_DIR overrides it).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LAGETRANS_WINDOWS_BUILD_DIR:-$root/build/windows}"
jobs="$(nproc 2>/dev/null || echo 2)"

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'test-windows: %s\n' "$*" >&2; exit 1; }

step "cross build into $build"
cmake -S "$root" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DLAGETRANS_BUILD_TESTS=OFF -DLAGETRANS_BUILD_BENCH=OFF -DLAGETRANS_BUILD_TOOLS=OFF
cmake --build "$build" --target lagetrans loader_test -j "$jobs"

dll="$build/lagetrans.dll"
loader="$build/loader_test.exe"
[[ -f "$dll" ]] || fail "$dll was not built"
[[ -f "$loader" ]] || fail "$loader was not built"

objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || fail "$objdump not found"

step "export table of lagetrans.dll"
# The name pointer table lists one "[ordinal] name" line per exported name.
exports="$("$objdump" -p "$dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort)"
expected="$(printf '%s\n' test_dll trans_dll transfm_dll translD_dll transla_dll \
  translz_dll transr_dll | sort)"
printf '%s\n' "$exports"
if [[ "$exports" != "$expected" ]]; then
  printf 'expected exactly:\n%s\n' "$expected" >&2
  fail "the export table of lagetrans.dll is not the seven undecorated names"
fi

step "imported DLLs"
# Statically linked against the compiler's runtime: only DLLs that every
# Windows installation has may be imported.
for binary in "$dll" "$loader"; do
  imports="$("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p')"
  printf '%s: %s\n' "$(basename "$binary")" "$(echo $imports)"
  while read -r name; do
    [[ -z "$name" ]] && continue
    shopt -s nocasematch
    if [[ ! "$name" =~ ^(kernel32|msvcrt|ucrtbase|api-ms-win-.*)\.dll$ ]]; then
      fail "$(basename "$binary") needs $name"
    fi
    shopt -u nocasematch
  done <<<"$imports"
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
echo "test-windows: passed"
