#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and builds applications
# against it: with CMake's find_package and with pkg-config.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/lagetrans-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
systems="$prefix/share/lagetrans/systems"
libdir="$(dirname "$(find "$prefix" -name 'liblagetrans_prepared.so' | head -n 1)")"

cmake -S "$source_dir/tests/install/consumer" -B "$scratch/consumer" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$scratch/consumer" >/dev/null
export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
"$scratch/consumer/consumer_c"
shared="$("$scratch/consumer/consumer_prepared" "$systems")"
static="$("$scratch/consumer/consumer_prepared_static" "$systems")"
from_c="$("$scratch/consumer/consumer_prepared_c" "$systems")"
echo "shared: $shared"
echo "static: $static"
echo "C:      $from_c"
[[ "$shared" == "$static" && "$shared" == "$from_c" ]]

export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
c++ -std=c++17 -o "$scratch/pc_shared" "$source_dir/tests/install/consumer/consumer.cpp" \
  $(pkg-config --cflags --libs lagetrans-prepared)
[[ "$("$scratch/pc_shared" "$systems")" == "$shared" ]]
# shellcheck disable=SC2046
cc -o "$scratch/pc_c" "$source_dir/tests/install/consumer/consumer.c" \
  $(pkg-config --cflags --libs lagetrans)
"$scratch/pc_c"
# shellcheck disable=SC2046
cc -o "$scratch/pc_prepared_c" "$source_dir/tests/install/consumer/consumer_prepared.c" \
  $(pkg-config --cflags --libs lagetrans-prepared)
[[ "$("$scratch/pc_prepared_c" "$systems")" == "$shared" ]]

# The installed tool finds the installed example systems relative to
# itself, also when the build and source trees are out of its sight.
if [[ -x "$prefix/bin/lagetrans" ]]; then
  shown="$(cd / && env -u LD_LIBRARY_PATH "$prefix/bin/lagetrans" show 103)"
  grep -q "^File  *$systems/dhdn_gk3.tra (plain)$" <<<"$shown"
  if strings "$prefix/bin/lagetrans" | grep -qF "$source_dir"; then
    echo "the installed tool holds the source path $source_dir" >&2
    exit 1
  fi
fi
echo "installed tree: ok"
