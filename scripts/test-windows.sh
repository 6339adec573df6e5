#!/usr/bin/env bash
# Runs the Windows test programs of build-windows/ (scripts/build-windows.sh)
# under wine64, each started once, in a fresh wine prefix of its own on an X
# server of its own, then the windowed program end to end: its list shown,
# a window helper of ours killed by WM_CLOSE, and a screenshot kept in
# build-windows/test-artefacts. Whatever happens, wine and the X server are
# ended and the temporary folder removed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-windows
artefacts=$build/test-artefacts
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

# The test programs, relative to build-windows/, each run once (all its cases
# in one wine start: a start costs seconds).
# The window tests draw on this script's X server, inside wine's virtual
# desktop; each test keeps its settings below a registry key of its own.
test_programs=(tests/windows_tests.exe tests/core_tests.exe tests/ui_tests.exe)

# Bounded waits: a test program, and the steps around it.
program_limit=${QR_WINDOWS_TEST_LIMIT:-900}
step_limit=120

for f in "$build/quietreaper.exe" "$wine"; do
  [ -e "$f" ] || { echo "Missing $f: run scripts/build-windows.sh first." >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quietreaper-wine.XXXXXX")
xvfb_pid=""
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# Without Mono and Gecko: nothing is downloaded and no installer asks.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY

finish() {
  local status=$?
  timeout 30 "$wineserver" -k >/dev/null 2>&1 || true
  timeout 30 "$wineserver" -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1 start=$SECONDS
  shift
  until "$@"; do
    [ $((SECONDS - start)) -lt "$limit" ] || return 1
    sleep 0.2
  done
}

start_x_server() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  wait_for 30 test -s "$work/display" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=:$(head -n 1 "$work/display")
}

wine_run() { # limit, program and arguments
  local limit=$1
  shift
  timeout -k 10 "$limit" "$wine" "$@"
}

# A fresh prefix that reports Windows 10 and draws every window inside
# wine's virtual desktop: closing a window takes milliseconds there, not the
# two seconds it takes without a window manager.
make_prefix() {
  wine_run 300 wineboot -i >"$work/wineboot.log" 2>&1
  wine_run "$step_limit" reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
  wine_run "$step_limit" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  wine_run "$step_limit" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null
  timeout 60 "$wineserver" -w
}

run_test_programs() {
  local failed=() program status reports
  # The reports' folder as the programs name it: a path without a drive
  # letter would be taken as relative to the program's folder.
  reports=$(wine_run "$step_limit" winepath -w "$artefacts" 2>/dev/null | tr -d '\r')
  [ -n "$reports" ] || { echo "winepath gave no name for $artefacts." >&2; return 1; }
  for program in "${test_programs[@]}"; do
    echo "== $program"
    status=0
    (cd "$(dirname "$build/$program")" &&
      wine_run "$program_limit" "$build/$program" --gtest_output="xml:$reports\\$(basename "$program" .exe).xml") ||
      status=$?
    [ "$status" -eq 0 ] || failed+=("$program (exit status $status)")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    printf 'Failed: %s\n' "${failed[@]}" >&2
    return 1
  fi
}

# Takes a screenshot of the X server into $1 (PNG).
screenshot() { timeout 30 import -window root "$1"; }

# Waits up to $1 seconds for the screen to settle on something other than
# the empty desktop in $2: two screenshots a second apart the same.
wait_for_drawn_screen() {
  local limit=$1 empty start=$SECONDS last="" now
  empty=$(screen_hash "$2")
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    sleep 1
    screenshot "$work/now.png" || continue
    now=$(screen_hash "$work/now.png")
    [ "$now" != "$empty" ] && [ "$now" = "$last" ] && return 0
    last=$now
  done
  return 1
}
screen_hash() { convert "$1" rgb:- | sha256sum | cut -c1-16; }

# The windowed program under wine: its list, with the processes' C:\ paths,
# and a window helper of ours that the program's kill closes by WM_CLOSE.
end_to_end() {
  local program=$build/quietreaper.exe helper=$build/tests/helpers/qr_helper_window.exe
  local key='HKCU\Software\Velmor\Velmor Quietreaper\Parameters'
  echo "== the windowed program"
  [ -f "$helper" ] || { echo "Missing $helper." >&2; return 1; }
  wine_run "$step_limit" "$program" --install >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; return 1; }
  wine_run "$step_limit" reg add "$key" /v NoUpdateCheck /t REG_DWORD /d 1 /f >/dev/null
  # A still list: the screen is taken once it stops changing.
  wine_run "$step_limit" reg add "$key" /v RefreshInterval /t REG_DWORD /d 0 /f >/dev/null
  wine_run "$step_limit" "$program" --list >"$work/list.txt"
  grep -qF $'\tC:\\\\windows\\\\system32\\\\' "$work/list.txt" ||
    { echo "--list shows no process under C:\\windows\\system32:" >&2; head -n 20 "$work/list.txt" >&2; return 1; }

  screenshot "$work/empty.png"
  wine_run 300 "$helper" >"$work/helper.log" 2>&1 &
  local helper_pid=$!
  wait_for 60 grep -q ready "$work/helper.log" || { echo "The window helper did not start." >&2; return 1; }
  wine_run 300 "$program" /NO_SPLASH >"$work/windowed.log" 2>&1 &
  local windowed_pid=$!
  wait_for_drawn_screen 90 "$work/empty.png" || { echo "The program's window did not appear." >&2; return 1; }
  screenshot "$artefacts/windows-process-list.png"

  wine_run "$step_limit" "$program" /NO_CONFIRM qr_helper_window.exe >"$work/kill.log" 2>&1 || true
  cat "$work/kill.log"
  grep -q "Killed by Sending Message WM_CLOSE" "$work/kill.log" ||
    { echo "The window helper was not closed by WM_CLOSE." >&2; return 1; }
  timeout 30 tail --pid="$helper_pid" -f /dev/null || { echo "The window helper is still running." >&2; return 1; }
  wait "$helper_pid" || { echo "The window helper ended with status $?." >&2; return 1; }

  # The windowed program is closed as any other: another run's kill by name.
  wine_run "$step_limit" "$program" /NO_CONFIRM quietreaper.exe >"$work/close.log" 2>&1 || true
  timeout 30 tail --pid="$windowed_pid" -f /dev/null || { echo "The windowed program did not end." >&2; return 1; }
  wait "$windowed_pid" || true
  echo "Screenshot: $artefacts/windows-process-list.png"
}

# The console program in cmd, as a user types it: "quietreaper" finds
# quietreaper.com before quietreaper.exe, its output comes before the next
# line of the script, and %ERRORLEVEL% is its exit status.
console_program() {
  echo "== the console program in cmd"
  [ -f "$build/quietreaper.com" ] || { echo "Missing $build/quietreaper.com." >&2; return 1; }
  printf '%s\r\n' '@echo off' 'quietreaper --version' 'echo status=%ERRORLEVEL%' \
    'quietreaper --scan "qr no such data set"' 'echo status=%ERRORLEVEL%' \
    'quietreaper /NO_CONFIRM qr-no-such-process' 'echo status=%ERRORLEVEL%' >"$work/console.cmd"
  local script
  script=$(wine_run "$step_limit" winepath -w "$work/console.cmd" 2>/dev/null | tr -d '\r')
  (cd "$build" && wine_run "$step_limit" cmd /c "$script") >"$work/console.out" 2>"$work/console.err" || true
  local expected got
  # The product title as the build's one version header gives it.
  local title
  title=$(sed -n 's/^#define QR_PRODUCT_TITLE "\([^"]*\)" QR_VERSION_TEXT$/\1/p' "$build/generated/version.h")
  title+=$(sed -n 's/^#define QR_VERSION_TEXT "\([^"]*\)"$/\1/p' "$build/generated/version.h")
  expected=$(printf '%s\n' "$title" status=0 status=2 status=0)
  got=$(tr -d '\r' <"$work/console.out")
  [ "$got" = "$expected" ] ||
    { printf 'cmd showed:\n%s\nexpected:\n%s\n' "$got" "$expected" >&2; cat "$work/console.err" >&2; return 1; }
  grep -q 'no scan-and-kill data set named "qr no such data set"' "$work/console.err" ||
    { echo "The missing data set was not named on standard error:" >&2; cat "$work/console.err" >&2; return 1; }
  cat "$work/console.out"
}

# Whether the installed program in $1 lists a windowed program of its own.
windowed_running() {
  local list
  list=$("$wine" "$1/quietreaper.com" --list 2>/dev/null) || return 1
  grep -q $'^quietreaper.exe\t' <<<"$list"
}
uninstall_entry_gone() {
  ! wine_run "$step_limit" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmor Quietreaper' \
    >/dev/null 2>&1
}

windowed_ended() { ! windowed_running "$1"; }

# The installer, silently, as an administrator's script runs it: the
# program under Program Files with its Start Menu shortcut and its
# installation step done; the installed program lists and shows its window
# (handed from the console program); the uninstaller takes everything away
# but the database and the settings, which a silent uninstall keeps.
installer() {
  echo "== the installer"
  local setup folder menu data key='HKCU\Software\Velmor\Velmor Quietreaper\Parameters'
  setup=$(ls "$build"/quietreaper-*-setup.exe 2>/dev/null | head -n 1)
  [ -n "$setup" ] || { echo "No installer in $build: run scripts/build-windows.sh." >&2; return 1; }
  folder="$WINEPREFIX/drive_c/Program Files/Velmor Quietreaper"
  menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmor Quietreaper"
  data="$WINEPREFIX/drive_c/ProgramData/Velmor Quietreaper"
  # The windowed program's own installation step ran before: start afresh.
  rm -rf "$data"
  wine_run "$step_limit" reg delete 'HKCU\Software\Velmor' /f >/dev/null 2>&1 || true
  wine_run 300 "$setup" /S
  local f
  for f in "$folder/quietreaper.exe" "$folder/quietreaper.com" "$folder/art/quietreaper.svg" \
    "$folder/uninstall.exe" "$menu/Velmor Quietreaper.lnk" "$data/Quietreaper.sq3"; do
    [ -e "$f" ] || { echo "The installer left no $f." >&2; return 1; }
  done
  wine_run "$step_limit" reg query "$key" /v DataDir >/dev/null ||
    { echo "The installation step recorded no DataDir." >&2; return 1; }
  wine_run "$step_limit" reg add "$key" /v NoUpdateCheck /t REG_DWORD /d 1 /f >/dev/null

  "$wine" "$folder/quietreaper.com" --list >"$work/installed-list.txt"
  grep -qF $'\tC:\\\\windows\\\\system32\\\\' "$work/installed-list.txt" ||
    { echo "The installed program's --list shows no system process." >&2; return 1; }
  wine_run "$step_limit" "$folder/quietreaper.com" /NO_SPLASH ||
    { echo "The console program did not hand the window over." >&2; return 1; }
  wait_for 60 windowed_running "$folder" ||
    { echo "The installed windowed program did not start." >&2; return 1; }
  wine_run "$step_limit" "$folder/quietreaper.com" /NO_CONFIRM quietreaper.exe >"$work/installed-close.log" 2>&1 || true
  wait_for 30 windowed_ended "$folder" ||
    { echo "The installed windowed program did not end." >&2; return 1; }

  # The uninstaller copies itself away and runs from there: waited for by
  # each thing it removes, in whatever order it removes them.
  wine_run "$step_limit" "$folder/uninstall.exe" /S
  wait_for 60 test ! -e "$folder" || { echo "The uninstaller left $folder:" >&2; find "$folder" >&2; return 1; }
  wait_for 60 test ! -e "$menu" || { echo "The uninstaller left $menu." >&2; return 1; }
  wait_for 60 uninstall_entry_gone || { echo "The uninstaller left its registry entry." >&2; return 1; }
  [ -f "$data/Quietreaper.sq3" ] || { echo "The silent uninstall did not keep the database." >&2; return 1; }
  wine_run "$step_limit" reg query "$key" /v DataDir >/dev/null ||
    { echo "The silent uninstall did not keep the settings." >&2; return 1; }
  echo "Installed, listed, shown, closed and uninstalled; the database and the settings kept."
}

mkdir -p "$artefacts"
start_x_server
make_prefix
run_test_programs
end_to_end
console_program
installer
echo "Windows tests passed."
