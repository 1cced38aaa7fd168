#!/bin/sh
# lagetrans transform on a GeoPackage beside GDAL's ogr2ogr with the same
# seven parameters, on a file of 1,000,000 vertices: 100,000 parcels in
# DHDN / Gauss-Krueger zone 3 (Lagestatus 103, EPSG:31467), each a 3D
# polygon of a 6-vertex outer ring and a 4-vertex hole, to ETRS89 / UTM
# zone 32 with the zone number in front of the easting (Lagestatus 432,
# EPSG:4647), ellipsoidal heights.
#
# ogr2ogr gets the target CRS (-t_srs EPSG:4647) and, with -ct, the
# operation as an explicit PROJ pipeline on the axes as EPSG orders them
# (31467: northing first, 4647: easting first): Gauss-Krueger inverse on Bessel,
# geocentric, the Helmert of EPSG:1776 in the coordinate-frame sense (the
# datum shift of data/systems), geocentric back on GRS80, UTM forward with
# the zone number in front. The pipeline is three-dimensional, so the
# heights go through the datum shift as lagetrans's ellipsoidal heights do.
# lagetrans runs with --no-grid: the seven parameters, not the example
# systems' BeTA2007.
#
# Prints the largest difference of the two outputs per coordinate and the
# time of both (hyperfine).
#
# Usage: scripts/compare-ogr2ogr.sh [RUNS]
#   BUILD_DIR  build directory holding cli/lagetrans (default: build)
#   WORK_DIR   where the files go (default: a new temporary one)
# Needs gdal-bin (ogr2ogr), hyperfine, and a lagetrans built with GDAL.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
tool=$build_dir/cli/lagetrans
systems=$root/data/systems
runs=${1:-3}
parcels=100000

for program in ogr2ogr hyperfine awk; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "compare-ogr2ogr.sh: $program is not installed" >&2
        exit 2
    fi
done
if [ ! -x "$tool" ]; then
    echo "compare-ogr2ogr.sh: $tool not found; build first: cmake -S . -B build && cmake --build build -j" >&2
    exit 2
fi

work=${WORK_DIR:-$(mktemp -d)}
mkdir -p "$work"
input=$work/parcels_gk3.gpkg
rm -f "$input" "$work/parcels.csv"

# Parcels over zone 3 of Germany: northing 5 250 000 to 6 050 000 m,
# easting 3 400 000 to 3 600 000 m, heights 0 to 1000 m.
awk -v n="$parcels" 'BEGIN {
    srand(20261218)
    print "id,WKT"
    for (i = 0; i < n; i++) {
        x = 5250000 + 800000 * rand(); y = 3400000 + 200000 * rand(); h = 1000 * rand()
        printf "%d,\"POLYGON Z ((%.3f %.3f %.3f,%.3f %.3f %.3f,%.3f %.3f %.3f,%.3f %.3f %.3f,%.3f %.3f %.3f,%.3f %.3f %.3f),", i,
            y, x, h, y + 40, x, h + 1, y + 60, x + 30, h + 2, y + 40, x + 60, h + 1, y, x + 60, h, y, x, h
        printf "(%.3f %.3f %.3f,%.3f %.3f %.3f,%.3f %.3f %.3f,%.3f %.3f %.3f))\"\n",
            y + 10, x + 10, h, y + 20, x + 10, h, y + 20, x + 20, h, y + 10, x + 10, h
    }
}' > "$work/parcels.csv"
ogr2ogr -q -f GPKG -a_srs EPSG:31467 -nln parcels -oo KEEP_GEOM_COLUMNS=NO \
    "$input" "$work/parcels.csv"

pipeline="+proj=pipeline \
+step +proj=axisswap +order=2,1 \
+step +inv +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel \
+step +proj=cart +ellps=bessel \
+step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=-0.202 +ry=-0.045 +rz=2.455 +s=6.7 \
+convention=coordinate_frame +exact \
+step +inv +proj=cart +ellps=GRS80 \
+step +proj=tmerc +lat_0=0 +lon_0=9 +k=0.9996 +x_0=32500000 +y_0=0 +ellps=GRS80"

out_lagetrans=$work/parcels_lagetrans.gpkg
out_ogr2ogr=$work/parcels_ogr2ogr.gpkg
lagetrans="$tool transform -d $systems --no-grid -s 103 -t 432 --height e"

rm -f "$out_lagetrans" "$out_ogr2ogr"
$lagetrans "$input" "$out_lagetrans"
ogr2ogr -q -f GPKG -t_srs EPSG:4647 -ct "$pipeline" "$out_ogr2ogr" "$input"

# Every vertex of both, as WKT in CSV (GDAL writes 15 significant
# digits: 0.1 mm and finer here), compared coordinate by coordinate.
for name in lagetrans ogr2ogr; do
    ogr2ogr -q -f CSV -lco GEOMETRY=AS_WKT "$work/$name.csv" "$work/parcels_$name.gpkg"
done
paste -d '|' "$work/lagetrans.csv" "$work/ogr2ogr.csv" | awk -F '|' '
    function abs(v) { return v < 0 ? -v : v }
    NR > 1 {
        a = $1; b = $2
        gsub(/[^-0-9. ]+/, " ", a); gsub(/[^-0-9. ]+/, " ", b)
        na = split(a, u, " "); nb = split(b, w, " ")
        if (na != nb) { printf "feature %d: %d and %d numbers\n", NR - 1, na, nb; bad++; next }
        # The last number of each line is the id; the rest are x y z triples.
        for (i = 1; i + 2 < na; i += 3) {
            d = abs(u[i] - w[i]); if (d > mx) mx = d
            d = abs(u[i + 1] - w[i + 1]); if (d > my) my = d
            d = abs(u[i + 2] - w[i + 2]); if (d > mz) mz = d
            vertices++
        }
    }
    END {
        printf "largest difference lagetrans - ogr2ogr over %d vertices of %d features:\n", vertices, NR - 1
        printf "  easting %.6f m, northing %.6f m, ellipsoidal height %.6f m\n", mx, my, mz
        if (bad) printf "  %d features differ in their number of coordinates\n", bad
    }'

hyperfine --runs "$runs" \
    --prepare "rm -f $out_lagetrans $out_ogr2ogr" \
    -n "lagetrans transform (all cores)" "$lagetrans $input $out_lagetrans" \
    -n "lagetrans transform --threads 1" "$lagetrans --threads 1 $input $out_lagetrans" \
    -n "ogr2ogr -t_srs -ct" "ogr2ogr -q -f GPKG -t_srs EPSG:4647 -ct '$pipeline' $out_ogr2ogr $input"
