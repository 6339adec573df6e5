#!/usr/bin/env bash
# Set-up, build, then every test (window tests start their own X server),
# then the Debian package: lintian, and piuparts installing, running and
# purging it on a fresh Debian 12 in a chroot, then its scan services run
# by a real systemd in a container.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)
scripts/test-package.sh
scripts/test-service-nspawn.sh
