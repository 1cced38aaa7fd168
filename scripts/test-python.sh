#!/usr/bin/env bash
# The Python package lagetrans, as a user installs it:
#
#   bash scripts/test-python.sh
#
# 1. builds and installs the package from python/ with Debian's pip and
#    setuptools driving CMake (the command of the README, into a folder of
#    its own: build/ci-python/site, not the system),
# 2. runs its pytest suite and the doctests of the installed package with
#    Debian's /usr/bin/python3. The comparisons with trans_dll load the C
#    exports from LAGETRANS_LIBRARY (default build/ci/liblagetrans.so, which
#    scripts/test.sh builds first).
# Needs the packages that scripts/test.sh installs. Exits non-zero when a
# step fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
python=/usr/bin/python3
build="$root/build/ci-python"
export LAGETRANS_LIBRARY="${LAGETRANS_LIBRARY:-$root/build/ci/liblagetrans.so}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"

if [[ ! -f "$LAGETRANS_LIBRARY" ]]; then
  echo "test-python.sh: no $LAGETRANS_LIBRARY (build the library first)" >&2
  exit 1
fi

rm -rf "$build/site"
mkdir -p "$build"
"$python" -m pip install --no-build-isolation --no-deps --no-index --disable-pip-version-check \
  --root-user-action=ignore --target "$build/site" "$root/python"

# From the build folder, so that the sources in python/src are not imported
# instead of the installation.
cd "$build"
export PYTHONPATH="$build/site"
"$python" -m pytest -q -p no:cacheprovider "$root/python/tests"
"$python" -m pytest -q -p no:cacheprovider --doctest-modules "$build/site/lagetrans"
