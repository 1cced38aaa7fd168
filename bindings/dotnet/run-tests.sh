#!/usr/bin/env bash
# Builds the .NET binding and its tests with Mono's C# compiler and runs them
# against the Linux libraries of a build:
#
#   bash bindings/dotnet/run-tests.sh BUILD_DIR
#
# BUILD_DIR holds liblagetrans.so, prepared/liblagetrans_prepared.so and
# tools/prepared_dump/prepared_dump. The Transformer's results over every
# pair of the example systems must equal the C program's byte for byte; the
# example examples/transform_points.cs must give the C example's output.
# Needs mono-mcs and mono-runtime.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?usage: run-tests.sh BUILD_DIR}" && pwd)"
out="$build/dotnet"
mkdir -p "$out"

mcs -warnaserror -target:library -out:"$out/Lagetrans.dll" "$here/Lagetrans.cs"
mcs -warnaserror -reference:"$out/Lagetrans.dll" -out:"$out/TransformerTests.exe" \
  "$here/tests/TransformerTests.cs"
mcs -warnaserror -reference:"$out/Lagetrans.dll" -out:"$out/transform_points.exe" \
  "$root/examples/transform_points.cs"

# Mono finds "lagetrans" and "lagetrans_prepared" as lib*.so on this path.
export LD_LIBRARY_PATH="$build:$build/prepared${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
cd "$out"
mono TransformerTests.exe "$root/data/systems" transformer.txt transformer_fast.txt
"$build/tools/prepared_dump/prepared_dump" --bits "$root/data/systems" >prepared_dump.txt
"$build/tools/prepared_dump/prepared_dump" --bits --fast "$root/data/systems" >prepared_dump_fast.txt
for evaluation in "" _fast; do
  if ! cmp "prepared_dump$evaluation.txt" "transformer$evaluation.txt"; then
    echo "run-tests.sh: the Transformer's results differ from the C interface's" >&2
    exit 1
  fi
done
echo "ok: the Transformer gives the C program's results over every pair, both evaluations" \
  "($(wc -l <transformer.txt) points each)"

mono transform_points.exe "$root/data/systems" 100 489 N "$root/data/examples/points.txt" >example_cs.txt
"$build/examples/example_transform_points" "$root/data/systems" 100 489 N \
  "$root/data/examples/points.txt" >example_c.txt
cmp example_c.txt example_cs.txt
echo "ok: examples/transform_points.cs prints what examples/transform_points.c prints"
