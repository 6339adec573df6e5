#!/usr/bin/env bash
# Installs what Velmor Quietreaper needs on Debian 12 and builds it in build/
# (with --packages-only it installs the packages only).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libsystemd-dev libx11-dev libxres-dev libxtst-dev libxcb1-dev libxcb-res0-dev
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-apps x11-utils imagemagick dbus-daemon procps trayer openbox
  g++-mingw-w64-x86-64-posix
  dpkg-dev desktop-file-utils debootstrap
  clang libclang-rt-14-dev
  help2man man-db bash-completion appstream piuparts lintian systemd-container
  htop tmux
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = --packages-only ] && exit 0
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
