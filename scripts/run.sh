#!/usr/bin/env bash
# Set-up, build, installation step, then the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build/quietreaper --install
exec build/quietreaper "$@"
