#!/usr/bin/env bash
# The installed manual page, found by man under the installed tree, and the
# program's --help never disagree: every option --help names is in the
# page, the page's synopsis and description name no option --help lacks,
# the version is the program's, and our own sections are there.
set -u
program=$1 prefix=$2
fail() { echo "man page: $*" >&2; exit 1; }
options() { grep -oE -- '(--[a-z][a-z-]*[a-z]|/[A-Z_]{3,})' | sort -u; }

page=$(man --manpath="$prefix/share/man" -w quietreaper) || fail "man finds no page quietreaper in $prefix"
# No hyphenation or justification: an option is never split across lines.
text=$(MANWIDTH=250 man --nh --nj -l "$page" 2>/dev/null | col -b) || fail "man cannot render $page"
help=$("$program" --help) || fail "$program --help"

missing=$(comm -23 <(options <<<"$help") <(options <<<"$text"))
[ -z "$missing" ] || fail "options in --help but not in the page: $missing"
# The part made from --help: from the synopsis to the first section of our own.
generated=$(sed -n '/^SYNOPSIS/,/^\(EXIT STATUS\|ENVIRONMENT\|FILES\|EXAMPLES\)/p' <<<"$text")
extra=$(comm -13 <(options <<<"$help") <(options <<<"$generated"))
[ -z "$extra" ] || fail "options in the page but not in --help: $extra"

version=$("$program" --version) || fail "$program --version"
grep -qF "$version" <<<"$text" || fail "the page does not carry the version line '$version'"
for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" <<<"$text" || fail "no section $section"
done
# The examples' commands are the program's own.
for example in 'quietreaper --list | awk' 'quietreaper-scan@Night.service' 'quietreaper firefox-esr'; do
  grep -qF -- "$example" <<<"$text" || fail "no example '$example'"
done
