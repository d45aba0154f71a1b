#!/usr/bin/env bash
# Start-up as a user meets it: the failure lines and a clean first start.
set -u
pelvo="$1"
tmp="$(mktemp -d)"
trap '[ -n "${xvfb:-}" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
check() { if ! eval "$2"; then echo "FAIL: $1"; failures=$((failures + 1)); fi; }

# A clean start in a fresh folder shows its window and keeps running until
# the window is closed, the way a window manager's close button does it (on a
# private X display); then it ends with status 0.
xdisplay_fd="$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$xdisplay_fd" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$xdisplay_fd" ] && break; sleep 0.1; done
display=":$(head -n1 "$xdisplay_fd")"
env -i PATH="$PATH" PELVO_DATA_DIR="$tmp/data/nested" QT_QPA_PLATFORM=xcb DISPLAY="$display" "$pelvo" >"$tmp/window-out" 2>"$tmp/window-err" &
pid=$!
# Closed in the background while the failing starts below run.
DISPLAY="$display" /usr/bin/python3 "$(dirname "$0")/tools/close_window.py" "$pid" 30 &
closer=$!

# A data directory that is a regular file.
touch "$tmp/file"
env -i PATH="$PATH" PELVO_DATA_DIR="$tmp/file" QT_QPA_PLATFORM=offscreen "$pelvo" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "regular file exits 1" '[ $rc -eq 1 ]'
check "regular file: one error line" '[ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^Error: CreateDataDirectory" "$tmp/err"'

# No variable at all (empty values count as unset).
env -i PATH="$PATH" PELVO_DATA_DIR= XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen "$pelvo" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "no data dir exits 1" '[ $rc -eq 1 ]'
check "no data dir line" 'grep -qx "Error: DataDirectoryUnavailable" "$tmp/err"'

# No display: our own error line, not an abort.
env -i PATH="$PATH" PELVO_DATA_DIR="$tmp/nodisplay" QT_QPA_PLATFORM=xcb DISPLAY=:99999 "$pelvo" >"$tmp/out" 2>"$tmp/err"
rc=$?
check "no display exits 1" '[ $rc -eq 1 ]'
check "no display line" '[ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^Error: " "$tmp/err"'

# Arguments are not options: the toolkit never sees them.
env -i PATH="$PATH" PELVO_DATA_DIR="$tmp/args" QT_QPA_PLATFORM=offscreen PELVO_EXIT_AFTER_FIRST_FRAME=1 \
  "$pelvo" -platform nosuch -style nosuch >"$tmp/out" 2>"$tmp/err"
rc=$?
check "toolkit options are ignored" '[ $rc -eq 0 ] && ! grep -q "^Error" "$tmp/err"'

closed=1
wait $closer && closed=0
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  rc=running
else
  wait $pid
  rc=$?
fi
kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
check "window shown, then closed" '[ $closed -eq 0 ]'
check "closing the window exits 0" '[ "$rc" = 0 ]'
check "database created 0600" '[ "$(stat -c %a "$tmp/data/nested/pelvo.db")" = 600 ]'
check "folder 0700" '[ "$(stat -c %a "$tmp/data/nested")" = 700 ] && [ "$(stat -c %a "$tmp/data")" = 700 ]'
check "no error output" '[ ! -s "$tmp/window-err" ] || ! grep -q "^Error" "$tmp/window-err"'

[ $failures -eq 0 ] && echo "startup smoke passed"
exit $failures
