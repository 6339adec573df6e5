#!/usr/bin/env bash
# Runs a command with a private X server of its own, so window tests need no
# display and can run side by side. The server ends with the command.
set -u
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
exec 3> >(cat > "$fifo_dir/display")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
# Whether the server runs (an ended one stays a zombie until it is waited for).
server_runs() {
  local state
  state=$(cut -d' ' -f3 "/proc/$xvfb_pid/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
# The server names its display once it is ready: 30 s at most, which a
# loaded machine needs (it compiles its keymap first).
display=""
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  display=$(head -n1 "$fifo_dir/display" 2>/dev/null)
  [ -n "$display" ] && break
  server_runs || break
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "with_xvfb: the X server did not start" >&2
  kill -9 "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  exit 1
fi
# The server has no GPU: the embedded browser draws without compositing.
WEBKIT_DISABLE_COMPOSITING_MODE=1 DISPLAY=":$display" "$@"
status=$?
# The server ends on SIGTERM; one that has not within 10 s is killed.
kill "$xvfb_pid" 2>/dev/null
for _ in $(seq 1 200); do
  server_runs || break
  sleep 0.05
done
kill -9 "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
