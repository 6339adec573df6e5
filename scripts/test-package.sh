#!/usr/bin/env bash
# Builds the Debian package, installs it with dpkg, checks the installed
# program (found on PATH, --list lists itself from /usr/bin, its window
# opens from the installed tree), its desktop entry and its dependencies,
# then purges it and checks that nothing of it is left. Whatever step fails,
# the package is purged again and any file it replaced is put back.
# Needs root (or sudo); run after scripts/setup.sh has built build/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
step() { echo "test-package: $*"; }
fail() {
  echo "test-package: FAILED: $*" >&2
  exit 1
}

# Whether dpkg has anything of the package: a purged one is unknown to it,
# or known only as "not-installed".
on_machine() {
  local state
  # shellcheck disable=SC2016  # dpkg-query's own field
  state=$(dpkg-query -W -f='${Status}' quietreaper 2>/dev/null || true)
  [ -n "$state" ] && [ "${state##* }" != not-installed ]
}

if on_machine; then
  fail "the package quietreaper is already on this machine; remove it first (dpkg --purge quietreaper)"
fi

work=$(mktemp -d)
installed_by_us=0
cleanup() {
  local status=$?
  trap - EXIT
  if [ "$installed_by_us" -eq 1 ] && on_machine; then
    $sudo dpkg --purge quietreaper >/dev/null 2>&1 || echo "test-package: could not purge quietreaper" >&2
  fi
  # Files the package replaced (a policy written by a build's --install, say).
  if [ -d "$work/saved" ]; then
    (cd "$work/saved" && find . -type f -print0) | while IFS= read -r -d '' file; do
      $sudo mkdir -p "$(dirname "${file#.}")"
      $sudo cp -a "$work/saved/$file" "${file#.}"
    done
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT

step "building the package"
cmake --build build >/dev/null
(cd build && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb="$work/deb/quietreaper_4.3_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"

# The package's files and folders of its own, as absolute paths.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' >"$work/contents"
own_folders=(/usr/lib/quietreaper /usr/share/quietreaper)
while IFS= read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then
    mkdir -p "$work/saved$(dirname "$path")"
    cp -a "$path" "$work/saved$path"
  fi
done <"$work/contents"

step "installing $(basename "$deb")"
installed_by_us=1
$sudo dpkg -i "$deb" >/dev/null || fail "dpkg -i (are the dependencies installed? scripts/setup.sh installs them)"

# The installed program in a plain environment, away from the build tree.
clean_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
home="$work/home"
mkdir -p "$home"
plain() { (cd / && env -i PATH="$clean_path" HOME="$home" "$@"); }

found=$(plain sh -c 'command -v quietreaper') || fail "quietreaper is not found on PATH"
[ "$found" = /usr/bin/quietreaper ] || fail "quietreaper on PATH is $found, not /usr/bin/quietreaper"

step "quietreaper --list"
# shellcheck disable=SC2016  # the inner shell's own id, which the program takes over
plain timeout 60 bash -c 'echo $$; exec quietreaper --list' >"$work/list" || fail "quietreaper --list failed"
own_id=$(head -n1 "$work/list")
awk -F'\t' -v id="$own_id" 'NR > 1 && $1 == "quietreaper" && $2 == id && $5 == "/usr/bin/quietreaper" { found = 1 }
  END { exit !found }' "$work/list" || fail "quietreaper --list does not list itself as /usr/bin/quietreaper"

step "desktop entry and icon"
entry=/usr/share/applications/quietreaper.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16x16 48x48 256x256 scalable; do
  ls /usr/share/icons/hicolor/$size/apps/"$icon".* >/dev/null 2>&1 || fail "no $size icon $icon in the hicolor theme"
done

step "dependencies"
# Every library the installed files load, directly or through another,
# comes from a package that installing this one pulls in, so a fresh
# machine gets each of them with the package.
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances quietreaper | grep -v '^ ' | tr -d '<>' | sort -u >"$work/pulled-in"
ldd /usr/bin/quietreaper /usr/lib/quietreaper/libquietreaper_ui.so >"$work/ldd"
if grep -q 'not found' "$work/ldd"; then
  fail "libraries not found: $(grep 'not found' "$work/ldd" | tr -s ' \t' ' ')"
fi
awk '$3 ~ /^\// { print $3 }' "$work/ldd" | sort -u >"$work/libraries"
# The package database names a file by the path it was unpacked to: /lib
# and /usr/lib are one folder on Debian 12, and a name may be a link. One
# query for all the forms of all the names, then each name by its forms.
while IFS= read -r library; do
  printf '%s\t%s\n%s\t%s\n%s\t%s\n%s\t%s\n' "$library" "$library" "$library" "$(readlink -f "$library")" \
    "$library" "${library#/usr}" "$library" "/usr$library"
done <"$work/libraries" >"$work/forms"
cut -f2 "$work/forms" | sort -u | xargs dpkg -S 2>/dev/null | sed -e 's/:[a-z0-9]*: /: /' >"$work/owners" || true
awk -F'\t' -v owners="$work/owners" -v pulled="$work/pulled-in" '
  BEGIN {
    while ((getline line < pulled) > 0) wanted[line] = 1
    while ((getline line < owners) > 0) {
      split(line, part, ": ")
      n = split(part[1], names, ", ")
      for (i = 1; i <= n; i++) if (names[i] in wanted) ok[part[2]] = 1; else known[part[2]] = names[i]
    }
  }
  { seen[$1] = 1; if ($2 in ok) good[$1] = 1; else if ($2 in known) other[$1] = known[$2] }
  END {
    for (library in seen) if (!(library in good)) {
      print library " comes from " (library in other ? other[library] : "no package") \
        ", which installing quietreaper does not pull in"
      bad = 1
    }
    exit bad
  }' "$work/forms" >&2 || fail "a library the program loads does not come with the package"

step "the installation step and the window from the installed tree"
# The user's installation step (its policy copy goes to a folder of the
# test's own), then the main window, whose library and art are found from
# /usr/bin; the window is kept as a picture to look at.
mkdir -p "$work/policy" build/test-artefacts
plain env QR_POLKIT_ACTIONS_DIR="$work/policy" timeout 60 quietreaper --install >/dev/null ||
  fail "quietreaper --install failed"
cmp -s "$work/policy/com.velmor.quietreaper.policy" /usr/share/polkit-1/actions/com.velmor.quietreaper.policy ||
  fail "the installed polkit policy differs from the one the installation step writes"
plain "$repo/tests/with_xvfb.sh" "$repo/scripts/show-main-window.sh" \
  "$repo/build/test-artefacts/installed_main_window.png" quietreaper ||
  fail "the installed program showed no main window"

step "removing the package"
$sudo dpkg --purge quietreaper >/dev/null || fail "dpkg --purge quietreaper"
installed_by_us=0
if on_machine; then
  fail "dpkg still knows quietreaper after the purge"
fi
left=()
while IFS= read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then continue; fi  # shared folders such as /usr/share stay
  if [ -e "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done <"$work/contents"
for folder in "${own_folders[@]}"; do
  if [ -e "$folder" ]; then left+=("$folder"); fi
done
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
plain sh -c 'command -v quietreaper' >/dev/null && fail "quietreaper is still found on PATH"
[ ! -e /usr/share/polkit-1/actions/com.velmor.quietreaper.policy ] || fail "the polkit policy is left"
step "passed"
