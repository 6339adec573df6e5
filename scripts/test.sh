#!/usr/bin/env bash
# Set-up, build, then every test (window tests start their own X server),
# then the Debian package: installed, run and removed again, here and on a
# fresh Debian 12 made for the test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)
scripts/test-package.sh
scripts/test-package-fresh.sh
