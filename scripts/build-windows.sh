#!/usr/bin/env bash
# Builds the Windows program on Debian 12: installs the cross compiler and the
# tools, cross-builds the static Windows libraries from Debian's source
# packages into a cached prefix, then builds quietreaper.exe, quietreaper.com,
# the installer and the Windows test programs into build-windows/.
#
# The prefix lives outside the checkout, in
#   ${QR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quietreaper-windows}/prefix-KEY
# where KEY is a hash of the library recipe, the toolchain file and the
# packaged compiler and libraries it uses: it is reused while they are
# unchanged and built anew when they change or it is missing. A prefix is
# built in a temporary folder and moved in place only when complete, so an
# interrupted build is never reused. QR_JOBS sets the parallel jobs (default:
# every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QR_JOBS:-$(nproc)}
# A run without HOME (a service's, say) takes the user's home from the user database.
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${QR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/quietreaper-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
recipe=$root/scripts/windows-libraries.sh

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev tcl
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
  librsvg2-bin imagemagick wine64 xvfb nsis
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Debian's source packages come from the mirror and suites the machine
# already uses: each active Debian "deb" entry gets its "deb-src" twin.
add_source_entries() {
  local list=/etc/apt/sources.list.d/quietreaper-deb-src.sources
  if grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local entries
  entries=$({
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && cat "$f" && printf '\n\n'
    done
  } | awk 'BEGIN { RS = ""; ORS = "\n\n" }
    /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|$|\n)/ && /(^|\n)URIs:[^\n]*debian/ && !/(^|\n)Enabled:[ \t]*no/ {
      sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }')
  local classic=""
  [ -f /etc/apt/sources.list ] &&
    classic=$(sed -nE 's/^[[:space:]]*deb([[:space:]].*debian.*)$/deb-src\1/p' /etc/apt/sources.list)
  if [ -z "$entries" ] && [ -z "$classic" ]; then
    echo "No Debian package source is configured; cannot fetch the source packages." >&2
    exit 1
  fi
  [ -z "$entries" ] || printf '%s\n' "$entries" | $sudo tee "$list" >/dev/null
  [ -z "$classic" ] || printf '%s\n' "$classic" | $sudo tee "${list%.sources}.list" >/dev/null
  $sudo apt-get update -qq
}

recipe_key() {
  {
    cat "$recipe" "$toolchain"
    dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
      libz-mingw-w64-dev googletest
  } | sha256sum | cut -c1-16
}

# Fetches one source package: the newest the entries offer, else the one of
# the release itself (a security archive may carry no sources).
fetch_source() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  apt-get source --download-only -qq "$1" >/dev/null 2>&1 && return
  rm -f "$1"_*
  apt-get source --download-only -qq "$1/$codename" >/dev/null 2>&1 && return
  echo "Could not fetch the source package $1." >&2
  return 1
}

build_tmp=""
build_libraries() {
  local prefix=$1 p
  mkdir -p "$cache"
  build_tmp=$(mktemp -d "$cache/building.XXXXXX")
  # Whatever happens, the half-built folder goes.
  trap 'rm -rf "$build_tmp"' EXIT
  add_source_entries
  mkdir -p "$build_tmp/sources"
  for p in sqlite3 wxwidgets3.2 libpng1.6 expat; do
    (cd "$build_tmp/sources" && fetch_source "$p")
  done
  "$recipe" "$build_tmp/sources" "$build_tmp/work" "$build_tmp/stage" "$prefix" "$jobs" "$toolchain"
  mv "$build_tmp/stage$prefix" "$prefix"
  rm -rf "$build_tmp"
  trap - EXIT
  # Prefixes of older recipes are of no further use.
  find "$cache" -mindepth 1 -maxdepth 1 -name 'prefix-*' ! -path "$prefix" -exec rm -rf {} +
}

install_packages
mkdir -p "$cache"
# One build of the libraries at a time per cache; a second run waits for it.
exec 9>"$cache/.lock"
flock -w 3600 9 || { echo "The library cache $cache stayed locked for an hour." >&2; exit 1; }
prefix=$cache/prefix-$(recipe_key)
if [ -d "$prefix" ]; then
  echo "Windows libraries: $prefix (cached)"
else
  start=$SECONDS
  build_libraries "$prefix"
  echo "Windows libraries: $prefix (built in $((SECONDS - start)) s)"
fi
flock -u 9

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
unset PKG_CONFIG_PATH
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQR_WINDOWS_PREFIX="$prefix" \
  -DwxWidgets_CONFIG_EXECUTABLE="$prefix/bin/wx-config" >/dev/null
cmake --build build-windows -j "$jobs"
cmake --build build-windows --target installer
echo "Windows program: build-windows/quietreaper.exe and quietreaper.com"
echo "Windows installer: $(ls build-windows/quietreaper-*-setup.exe)"
