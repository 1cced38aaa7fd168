#!/bin/sh
# Throughput of "lagetrans transform" on 1,000,000 points from DHDN /
# Gauss-Krueger zone 3 (Lagestatus 103) to ETRS89 / UTM zone 32 (Lagestatus
# 432), with one thread and with all cores, with ellipsoidal input heights
# and the normal height column, and with normal input heights (--height n,
# the iteration through the Bessel datum), in the reference and in the fast
# evaluation (--evaluation fast), beside PROJ's cs2cs with the same
# seven-parameter Helmert transformation (EPSG:1776, DHDN to ETRS89 (2)), in
# one hyperfine run.
#
# Usage: scripts/bench-cli.sh [RUNS]
#   BUILD_DIR  build directory holding cli/lagetrans (default: build)
#   WORK_DIR   where the points and results go (default: a new temporary one)
#
# Both programs read the same file: "x y h", northing before easting, the
# easting with the zone number in front (3 xxx xxx m). cs2cs reads that order
# through "+axis=neu".
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
tool=$build_dir/cli/lagetrans
systems=$root/data/systems
runs=${1:-3}
points=1000000
threads=$(nproc)

for program in hyperfine cs2cs python3; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "bench-cli.sh: $program is not installed" >&2
        exit 2
    fi
done
if [ ! -x "$tool" ]; then
    echo "bench-cli.sh: $tool not found; build first: cmake -S . -B build && cmake --build build -j" >&2
    exit 2
fi

work=${WORK_DIR:-$(mktemp -d)}
mkdir -p "$work"
input=$work/points_gk3.txt

# Points spread over zone 3 of Germany: northing 5 250 000 to 6 050 000 m,
# easting 3 400 000 to 3 600 000 m, ellipsoidal heights 0 to 1000 m.
awk -v n="$points" 'BEGIN {
    srand(20240611)
    for (i = 0; i < n; i++)
        printf "%.3f %.3f %.3f\n", 5250000 + 800000 * rand(), 3400000 + 200000 * rand(), 1000 * rand()
}' > "$input"

# DHDN / GK zone 3 and ETRS89 / UTM zone 32 with the zone number in front of
# the easting; +towgs84 holds EPSG:1776 in the position-vector convention.
dhdn_gk3="+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel \
+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m +axis=neu +no_defs"
etrs89_utm32="+proj=tmerc +lat_0=0 +lon_0=9 +k=0.9996 +x_0=32500000 +y_0=0 +ellps=GRS80 \
+towgs84=0,0,0 +units=m +axis=neu +no_defs"

# --no-grid: the seven parameters, as cs2cs applies them here (the example
# systems shift DHDN to ETRS89 by BeTA2007 otherwise).
lagetrans="$tool transform -q -d $systems -s 103 -t 432 --no-grid --height e"
lagetrans_n="$tool transform -q -d $systems -s 103 -t 432 --no-grid --height n"
lagetrans_fast="$lagetrans --evaluation fast"
cs2cs_command="cs2cs -f %.4f $dhdn_gk3 +to $etrs89_utm32"

# The two agree on the positions (cs2cs carries the height unchanged, as its
# CRSs here are two-dimensional).
$lagetrans --threads "$threads" "$input" > "$work/lagetrans.txt"
$cs2cs_command "$input" > "$work/cs2cs.txt"
paste "$work/lagetrans.txt" "$work/cs2cs.txt" | awk '
    function abs(v) { return v < 0 ? -v : v }
    { dx = abs($1 - $5); dy = abs($2 - $6); if (dx > mx) mx = dx; if (dy > my) my = dy }
    END { printf "largest difference lagetrans - cs2cs: x %.4f m, y %.4f m over %d points\n", mx, my, NR }'

hyperfine --runs "$runs" --export-json "$work/hyperfine.json" \
    -n "lagetrans fast, 1 thread" "$lagetrans_fast --threads 1 $input" \
    -n "lagetrans fast, $threads threads" "$lagetrans_fast --threads $threads $input" \
    -n "lagetrans, 1 thread" "$lagetrans --threads 1 $input" \
    -n "lagetrans, $threads threads" "$lagetrans --threads $threads $input" \
    -n "lagetrans --height n, 1 thread" "$lagetrans_n --threads 1 $input" \
    -n "lagetrans --height n, $threads threads" "$lagetrans_n --threads $threads $input" \
    -n "cs2cs" "$cs2cs_command $input"

python3 - "$work/hyperfine.json" "$points" <<'EOF'
import json
import sys

results = json.load(open(sys.argv[1]))["results"]
points = int(sys.argv[2])
cs2cs = next(r["mean"] for r in results if r["command"] == "cs2cs")
print()
print(f"{'command':<30} {'mean s':>9} {'points/s':>12} {'vs cs2cs':>9}")
for r in results:
    print(f"{r['command']:<30} {r['mean']:9.3f} {points / r['mean']:12.0f} {cs2cs / r['mean']:8.2f}x")
EOF
echo "points and results in $work"
