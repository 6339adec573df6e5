#!/usr/bin/env bash
# Proves the Debian package on a fresh Debian 12 rather than on this
# machine, which already has every library the build needed: a minimal
# Debian 12 is made with debootstrap in a temporary folder, the package is
# installed there with apt (so its dependencies come from the archive, as
# on a user's machine), then the installed program is checked (found on
# PATH, --list lists itself, every library it and its window library load
# is there, the desktop entry is valid, the installation step writes the
# policy the package holds, the main window opens) and the package is
# purged: nothing of it may be left, and removing what it pulled in gives
# back the fresh system's package set.
#
# Everything that mounts (debootstrap itself, the system's /proc) runs in
# a mount namespace of its own, so no mount is ever seen outside it and
# none outlives it; on the way out every process still in that namespace
# is ended and the folder is removed.
#
# Needs root (or sudo), debootstrap and the archive named by this
# machine's apt sources; run after scripts/setup.sh has built build/.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
repo=$(pwd)

# Each step with the seconds since the test began, to see where time goes.
export QR_FRESH_STARTED=${QR_FRESH_STARTED:-$(date +%s)}
step() { echo "test-package-fresh: [$(($(date +%s) - QR_FRESH_STARTED)) s] $*"; }
fail() {
  echo "test-package-fresh: FAILED: $*" >&2
  exit 1
}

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

# ---- inside the mount namespace ----------------------------------------

inside() {
  local work=$1 deb=$2 mirror=$3 security=$4
  local root="$work/root" home=/tmp/home
  readlink /proc/self/ns/mnt >"$work/namespace"

  # Runs a command in the fresh system with a plain environment.
  in_system() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME="$home" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive ${DISPLAY:+DISPLAY="$DISPLAY"} \
      ${WEBKIT_DISABLE_COMPOSITING_MODE:+WEBKIT_DISABLE_COMPOSITING_MODE=1} "$@"
  }
  apt_in_system() {
    in_system timeout 900 apt-get -q -y -o Acquire::Retries=3 -o Acquire::http::Timeout=60 "$@" \
      >>"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; fail "apt-get $*"; }
  }
  # shellcheck disable=SC2016  # dpkg-query's own fields
  packages_in_system() { in_system dpkg-query -W -f='${Package}\n' | sort; }

  step "making a minimal Debian 12 with debootstrap"
  timeout 1200 debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log" >&2; fail "debootstrap bookworm"; }
  # The archive's updates as on an installed Debian 12.
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } >"$root/etc/apt/sources.list"

  # The system's root is a mount of its own, as on a booted machine: the
  # program's drive map is the mount table, and an image on no mount is
  # not listed.
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"

  step "bringing the entry checker, then installing the package with apt"
  apt_in_system update
  apt_in_system install --no-install-recommends desktop-file-utils
  packages_in_system >"$work/packages-before"
  cp "$deb" "$root/tmp/"
  chmod 644 "$root/tmp/$(basename "$deb")"
  # Without recommended packages: what the package depends on must suffice.
  apt_in_system install --no-install-recommends "/tmp/$(basename "$deb")"
  # shellcheck disable=SC2016  # dpkg-query's own fields
  [ "$(in_system dpkg-query -W -f='${Status}' quietreaper)" = "install ok installed" ] ||
    fail "quietreaper is not installed after apt-get install"
  mkdir -p "$root$home"

  found=$(in_system sh -c 'command -v quietreaper') || fail "quietreaper is not found on PATH"
  [ "$found" = /usr/bin/quietreaper ] || fail "quietreaper on PATH is $found, not /usr/bin/quietreaper"

  step "quietreaper --list"
  # shellcheck disable=SC2016  # the inner shell's own id, which the program takes over
  in_system timeout 60 bash -c 'echo $$; exec quietreaper --list' >"$work/list" || fail "quietreaper --list failed"
  own_id=$(head -n1 "$work/list")
  awk -F'\t' -v id="$own_id" 'NR > 1 && $1 == "quietreaper" && $2 == id && $5 == "/usr/bin/quietreaper" { found = 1 }
    END { exit !found }' "$work/list" || fail "quietreaper --list does not list itself as /usr/bin/quietreaper"

  step "libraries, desktop entry and icon"
  in_system ldd /usr/bin/quietreaper /usr/lib/quietreaper/libquietreaper_ui.so >"$work/ldd" ||
    fail "ldd of the installed files"
  if grep -q 'not found' "$work/ldd"; then
    fail "libraries missing on a fresh system: $(grep 'not found' "$work/ldd" | tr -s ' \t' ' ')"
  fi
  entry=/usr/share/applications/quietreaper.desktop
  in_system desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  icon=$(sed -n 's/^Icon=//p' "$root$entry")
  for size in 16x16 48x48 256x256 scalable; do
    ls "$root"/usr/share/icons/hicolor/$size/apps/"$icon".* >/dev/null 2>&1 ||
      fail "no $size icon $icon in the hicolor theme"
  done

  step "the installation step and the main window"
  mkdir -p "$root/tmp/policy"
  in_system env QR_POLKIT_ACTIONS_DIR=/tmp/policy timeout 60 quietreaper --install >/dev/null ||
    fail "quietreaper --install failed"
  cmp -s "$root/tmp/policy/com.velmor.quietreaper.policy" \
    "$root/usr/share/polkit-1/actions/com.velmor.quietreaper.policy" ||
    fail "the installed polkit policy differs from the one the installation step writes"
  # This machine's X server, reached from the fresh system through its
  # abstract socket; the window is kept as a picture to look at.
  mkdir -p "$repo/build/test-artefacts"
  export -f in_system
  export root home
  "$repo/tests/with_xvfb.sh" "$repo/scripts/show-main-window.sh" \
    "$repo/build/test-artefacts/fresh_debian_main_window.png" in_system quietreaper ||
    fail "the program showed no main window on the fresh system"

  step "purging the package"
  dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' >"$work/contents"
  apt_in_system purge quietreaper
  # A purged package is unknown to dpkg, or known as not installed at all.
  # shellcheck disable=SC2016  # dpkg-query's own fields
  state=$(in_system dpkg-query -W -f='${Status}' quietreaper 2>/dev/null || true)
  [ -z "$state" ] || [ "${state##* }" = not-installed ] || fail "dpkg still has quietreaper ($state) after the purge"
  left=()
  while IFS= read -r path; do
    if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then continue; fi  # shared folders such as /usr/share stay
    if [ -e "$root$path" ] || [ -L "$root$path" ]; then left+=("$path"); fi
  done <"$work/contents"
  [ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
  # Nothing named for the program anywhere but the user's own files in
  # /tmp (the package file, the data folder): not in /etc, /var or /usr.
  (cd "$root" && find . -xdev -path ./tmp -prune -o \( -iname '*quietreaper*' -o -iname '*com.velmor*' \) -print) \
    >"$work/named"
  [ ! -s "$work/named" ] || fail "left after the purge: $(sed 's|^\.||' "$work/named" | tr '\n' ' ')"

  step "removing what it pulled in"
  # Every package nothing installed depends on goes, also one that another
  # only recommends or suggests: apt keeps those by default.
  apt_in_system -o APT::AutoRemove::RecommendsImportant=false -o APT::AutoRemove::SuggestsImportant=false \
    autoremove --purge
  packages_in_system >"$work/packages-after"
  diff -u "$work/packages-before" "$work/packages-after" >&2 ||
    fail "the package set differs from the fresh system's after removing what quietreaper pulled in"

  umount "$root/proc"
  umount "$root"
  step "passed"
}

if [ "${1:-}" = --inside ]; then
  inside "$2" "$3" "$4" "$5"
  exit 0
fi

# ---- outside: the package, the folder, the namespace -------------------

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$script" "$@"
fi
for tool in debootstrap unshare chroot; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
mirror=${QR_DEBIAN_MIRROR:-$(archive_for bookworm)}
security=${QR_DEBIAN_SECURITY_MIRROR:-$(archive_for bookworm-security)}
[ -n "$mirror" ] || fail "this machine's apt sources name no archive for bookworm (set QR_DEBIAN_MIRROR)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quietreaper-fresh.XXXXXX")
runner=""
# Ends every process of the namespace (the program, anything it started,
# an apt still running), so that the namespace and its mounts go with
# them, then removes the folder without crossing into any mount.
cleanup() {
  local status=$? namespace="" process
  trap - EXIT INT TERM
  [ -z "$runner" ] || kill "$runner" 2>/dev/null || true
  [ ! -f "$work/namespace" ] || namespace=$(cat "$work/namespace")
  if [ -n "$namespace" ]; then
    for _ in 1 2 3; do
      for process in /proc/[0-9]*; do
        [ "$(readlink "$process/ns/mnt" 2>/dev/null)" = "$namespace" ] && kill -KILL "${process#/proc/}" 2>/dev/null
      done
      sleep 0.5
    done
  fi
  [ -z "$runner" ] || wait "$runner" 2>/dev/null || true
  if grep -q " $work/" /proc/self/mountinfo; then
    echo "test-package-fresh: mounts under $work are left; not removing it" >&2
    exit 1
  fi
  rm -rf --one-file-system "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "building the package"
cmake --build build >/dev/null
(cd build && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb="$work/deb/quietreaper_4.3_amd64.deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"

timeout --kill-after=30 2400 unshare --mount --propagation private -- "$script" --inside "$work" "$deb" "$mirror" "$security" &
runner=$!
status=0
wait "$runner" || status=$?
runner=""
[ "$status" -eq 0 ] || fail "the fresh system's test (status $status)"
