#!/usr/bin/env bash
# Times the .NET binding beside trans_dll called from .NET, in one run
# (bench/Benchmark.cs), with Mono against the libraries of a build:
#
#   bash bindings/dotnet/bench.sh BUILD_DIR [POINTS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?usage: bench.sh BUILD_DIR [POINTS]}" && pwd)"
out="$build/dotnet"
mkdir -p "$out"
mcs -warnaserror -optimize+ -target:library -out:"$out/Lagetrans.dll" "$here/Lagetrans.cs"
mcs -warnaserror -optimize+ -reference:"$out/Lagetrans.dll" -out:"$out/Benchmark.exe" \
  "$here/bench/Benchmark.cs"
export LD_LIBRARY_PATH="$build:$build/prepared${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
cd "$root"
mono "$out/Benchmark.exe" data/systems "${2:-1000000}"
