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
display=""
for _ in $(seq 1 100); do
  display=$(head -n1 "$fifo_dir/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "with_xvfb: the X server did not start" >&2
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
# The server has no GPU: the embedded browser draws without compositing.
WEBKIT_DISABLE_COMPOSITING_MODE=1 DISPLAY=":$display" "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
