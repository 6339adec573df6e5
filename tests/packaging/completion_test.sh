#!/usr/bin/env bash
# The installed bash completion, through bash-completion's own machinery:
# switches and options (every option --help names), stored data set names
# after --scan and --export, and the names of running processes for a kill by name.
set -u
program=$1 prefix=$2
fail() { echo "completion: $*" >&2; exit 1; }
work=$(mktemp -d)
helper=""
cleanup() {
  if [ -n "$helper" ]; then kill "$helper" 2>/dev/null; wait "$helper" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A stored database with two data sets, one with a blank in its name.
export PROGRAMDATA="$work/data" XDG_CONFIG_HOME="$work/config" QR_POLKIT_ACTIONS_DIR="$work/policy"
mkdir "$QR_POLKIT_ACTIONS_DIR"
"$program" --install >/dev/null 2>&1 || fail "$program --install"
sqlite3 "$PROGRAMDATA/Velmor Quietreaper/Quietreaper.sq3" \
  "INSERT INTO Quietreaper_ScanKill VALUES (1, 'Night', 60, 0), (2, 'Work day', 5, 0);
   INSERT INTO Quietreaper_SKProc VALUES (1, 'a'), (2, 'b');" || fail "storing the data sets"

# A running process of a name no other program has.
cp /bin/sleep "$work/qrcomplete_sleeper"
"$work/qrcomplete_sleeper" 120 &
helper=$!

# Completes the words given (the last is the one being typed); prints the
# offers, one a line, sorted.
complete_words() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _quietreaper "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$prefix/share/bash-completion/completions/quietreaper" "$@" |
    sort
}

help_options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u)
[ "$(complete_words "$program" --)" = "$help_options" ] || fail "-- offers $(complete_words "$program" -- | xargs), --help names $(xargs <<<"$help_options")"

# word typed | what must be offered, one a line
while IFS='|' read -r typed expected; do
  got=$(complete_words "$program" $typed)
  [ "$got" = "$(printf '%b' "$expected")" ] || fail "'$typed' offers '$got', not '$expected'"
done <<'CASES'
--sc|--scan\n--scan-file
--exp|--export
--list-d|--list-datasets
/NO_S|/NO_SPLASH
/|/MINIMIZE\n/NO_CONFIRM\n/NO_SPLASH
--scan ""|Night\nWork day
--SCAN W|Work day
--export N|Night
--dry-run qrcomplete_s|qrcomplete_sleeper
qrcomplete_s|qrcomplete_sleeper
CASES
