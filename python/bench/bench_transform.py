"""Times Transformer.transform on a million points beside pyproj.

    /usr/bin/python3 python/bench/bench_transform.py [--points N] [--repeat R]

DHDN Gauss-Krueger zone 3 (Lagestatus 103) to ETRS89 / UTM zone 32
(432), ellipsoidal heights, on points spread over zone 3 in Germany:
lagetrans in both evaluations on one thread and on all threads, and
pyproj's Transformer with
the same seven-parameter Helmert pipeline as the C++ comparisons with PROJ
(tests/reference/proj_transformation_test.cpp): inverse Gauss-Krueger on
Bessel, geocentric, Helmert DHDN -> ETRS89 (EPSG:1776, coordinate frame),
geographic on GRS80, UTM zone 32 with the zone in front of the easting.
Both use the exact transverse Mercator series (PROJ's poder_engsager).
Prints the best of R runs of each and the largest difference of the
results.

Needs the package lagetrans installed (or on PYTHONPATH) and Debian's
python3-pyproj.
"""

import argparse
import os
import time

import numpy as np
import pyproj

import lagetrans

HELMERT = ("+step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=-0.202 +ry=-0.045 +rz=2.455 "
           "+s=6.7 +convention=coordinate_frame +exact")
PIPELINE = (
    "+proj=pipeline "
    "+step +inv +proj=tmerc +algo=poder_engsager +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 "
    "+ellps=bessel "
    "+step +proj=cart +ellps=bessel " + HELMERT + " +step +inv +proj=cart +ellps=GRS80 "
    "+step +proj=tmerc +algo=poder_engsager +lat_0=0 +lon_0=9 +k=0.9996 +x_0=32500000 "
    "+y_0=0 +ellps=GRS80")


def best_of(repeat, run):
    times = []
    result = None
    for _ in range(repeat):
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
    return min(times), result


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    arguments = parser.parse_args()

    generator = np.random.default_rng(2026)
    northings = generator.uniform(5_270_000.0, 6_100_000.0, arguments.points)
    eastings = generator.uniform(3_330_000.0, 3_670_000.0, arguments.points)
    heights = generator.uniform(-50.0, 3000.0, arguments.points)

    # The seven parameters, as the PROJ pipeline (the example systems shift
    # DHDN to ETRS89 by BeTA2007 otherwise).
    transformer = lagetrans.Transformer(103, 432, grids=False)
    fast = lagetrans.Transformer(103, 432, evaluation="fast", grids=False)
    proj = pyproj.Transformer.from_pipeline(PIPELINE)

    one_time, one = best_of(arguments.repeat, lambda: transformer.transform(
        northings, eastings, heights, threads=1))
    all_time, every = best_of(arguments.repeat, lambda: transformer.transform(
        northings, eastings, heights, threads=None))
    fast_one_time, fast_one = best_of(arguments.repeat, lambda: fast.transform(
        northings, eastings, heights, threads=1))
    fast_all_time, _ = best_of(arguments.repeat, lambda: fast.transform(
        northings, eastings, heights, threads=None))
    proj_time, (proj_e, proj_n, proj_h) = best_of(
        arguments.repeat, lambda: proj.transform(eastings, northings, heights))

    assert (one.code == 0).all() and (every.code == 0).all()
    assert np.array_equal(one.x, every.x) and np.array_equal(one.y, every.y)
    difference = max(np.abs(one.x - proj_n).max(), np.abs(one.y - proj_e).max(),
                     np.abs(one.h - proj_h).max())

    print(f"{arguments.points} points, DHDN GK zone 3 (103) -> ETRS89 UTM zone 32 (432), "
          f"best of {arguments.repeat}; {os.cpu_count()} cores, "
          f"lagetrans {lagetrans.__version__}, pyproj {pyproj.__version__}, "
          f"PROJ {pyproj.proj_version_str}")
    rows = [("lagetrans fast, 1 thread", fast_one_time),
            ("lagetrans fast, all", fast_all_time),
            ("lagetrans, 1 thread", one_time), ("lagetrans, all threads", all_time),
            ("pyproj Transformer", proj_time)]
    for name, seconds in rows:
        print(f"  {name:24s} {seconds:8.3f} s  {arguments.points / seconds / 1e6:7.2f} M points/s"
              f"  {proj_time / seconds:5.2f} x pyproj")
    print(f"  largest difference to pyproj: {difference * 1000:.3f} mm")
    fast_difference = max(np.abs(fast_one.x - one.x).max(), np.abs(fast_one.y - one.y).max(),
                          np.abs(fast_one.h - one.h).max())
    print(f"  largest difference fast - reference: {fast_difference * 1e6:.3f} um")


if __name__ == "__main__":
    main()
