#!/usr/bin/env bash
# The installed software centre entry: appstreamcli accepts it with the
# desktop entry beside it (offline), and its release is the program's
# version.
set -u
program=$1 prefix=$2
fail() { echo "metainfo: $*" >&2; exit 1; }
metainfo="$prefix/share/metainfo/com.velmor.quietreaper.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate $metainfo"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree $prefix"
version=$("$program" --version | awk '{ print $NF }')
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "no release $version in $metainfo"
desktop=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$prefix/share/applications/$desktop" ] || fail "the launchable $desktop is not installed"
