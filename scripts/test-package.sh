#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, then has piuparts
# prove it on a fresh Debian 12 made in a chroot: installed with apt from
# the archive this machine's apt sources name (so its dependencies, which
# CPack's shlibdeps computed, must suffice), checked by our own hooks in
# scripts/piuparts (PATH, libraries, --list, the installation step, the
# desktop entry, the main window, pictured in
# build/test-artefacts/fresh_debian_main_window.png), purged, and the
# chroot compared with what it was: nothing left, nothing else changed
# (with the exceptions Debian's own piuparts runs allow, from
# /etc/piuparts/scripts, such as the folders systemd leaves).
# Nothing is installed on this machine; the chroot goes with piuparts.
# Needs root (or sudo), piuparts and lintian (scripts/setup.sh installs
# them); run after scripts/setup.sh has built build/.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
repo=$(pwd)

started=$(date +%s)
step() { echo "test-package: [$(($(date +%s) - started)) s] $*"; }
fail() {
  echo "test-package: FAILED: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$script" "$@"
fi
for tool in piuparts lintian debootstrap; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# The first archive this machine's apt sources name for a suite, from the
# one-line and the deb822 forms.
archive_for() {
  local suite=$1 file
  {
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
        {
          types = uris = suites = ""
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^Types:/) types = " " substr($i, 7) " "
            if ($i ~ /^URIs:/) uris = substr($i, 6)
            if ($i ~ /^Suites:/) suites = " " substr($i, 8) " "
          }
          gsub(/[ \t]+/, " ", types); gsub(/[ \t]+/, " ", suites)
          if (types ~ / deb / && index(suites, " " suite " ")) { split(uris, uri, " "); print uri[1] }
        }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$file" ] || continue
      awk -v suite="$suite" '$1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) print $i
      }' "$file"
    done
  } | awk 'NR == 1'  # reads all, so no writer meets a closed pipe
}
mirror=${QR_DEBIAN_MIRROR:-$(archive_for bookworm)}
[ -n "$mirror" ] || fail "this machine's apt sources name no archive for bookworm (set QR_DEBIAN_MIRROR)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quietreaper-package.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT

step "building the package"
cmake --build build >/dev/null
(cd build && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$work"/deb/quietreaper_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single quietreaper package"
deb=${debs[0]}
version=$(build/quietreaper --version | awk '{ print $NF }')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not the program's $version"

step "lintian $(basename "$deb")"
# Warnings and errors fail; what is overridden says why in the package's
# own override file.
lintian --fail-on error,warning --display-info "$deb" || fail "lintian"

step "piuparts on a fresh Debian 12 (debootstrap from $mirror)"
# The folder the hooks see at the same path inside the chroot: the window
# script going in, the picture coming out.
share="$work/share"
mkdir -p "$share" build/test-artefacts
cp scripts/show-main-window.sh "$share/"
# systemd, which the desktop libraries pull in, leaves these folders when
# it is purged (its tmpfiles make /root/.ssh); they are none of ours.
systemd_leftovers=()
for folder in '/var/(cache|lib|log)/private/' '/var/lib/systemd/(coredump|pstore)/' '/root/\.ssh/'; do
  systemd_leftovers+=("--ignore-regex=^${folder}\$")
done
# piuparts in a mount namespace of its own, with no mount shared with the
# machine's: the chroot's mounts, and those the hooks make, end with it.
# piuparts drops DISPLAY, so the X server's display goes in as
# QR_PACKAGE_DISPLAY.
# shellcheck disable=SC2016  # the inner shell's own variables
QR_PACKAGE_SHARE="$share" tests/with_xvfb.sh sh -c 'QR_PACKAGE_DISPLAY=$DISPLAY exec "$@"' sh \
  timeout --kill-after=30 2400 unshare --mount --propagation private \
  piuparts --distribution=bookworm --mirror="$mirror main" --no-upgrade-test \
    --scriptsdir=/etc/piuparts/scripts --scriptsdir="$repo/scripts/piuparts" \
    --bindmount="$share" --ignore-regex="^${share}(/.*)?$" "${systemd_leftovers[@]}" \
    --tmpdir="$work" "$deb" >"$work/piuparts.log" 2>&1 ||
  { grep -v ' DEBUG: ' "$work/piuparts.log" | tail -n 60 >&2; fail "piuparts (its log: above)"; }
grep 'quietreaper check:' "$work/piuparts.log" | sed 's/^.*quietreaper check: /  /'
cp "$share/fresh_debian_main_window.png" build/test-artefacts/ || fail "no picture of the main window"
step "passed"
