#!/usr/bin/env bash
# Starts the program with the command after IMAGE (plus /NO_SPLASH) on the
# current display, waits up to 30 s for its main window, keeps a picture of
# the screen in IMAGE and ends the program. Fails when no window came.
# The command may be a function the caller exported (export -f).
set -u
image=$1
shift
# The main window's title begins with what --version prints.
title=$("$@" --version) || exit 1
"$@" /NO_SPLASH & program=$!
shown=0
for _ in $(seq 1 150); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title"; then shown=1; break; fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.2
done
[ "$shown" -eq 1 ] && sleep 2 && import -window root "$image"
kill "$program" 2>/dev/null
for _ in $(seq 1 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
kill -KILL "$program" 2>/dev/null
wait "$program" 2>/dev/null
[ "$shown" -eq 1 ]
