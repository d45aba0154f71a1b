#!/usr/bin/env bash
# Start-up as a user meets it: the failure lines and a clean first start.
# Every wait is for its condition (the screen's number written, the window
# shown and closed, the program ended). The ceiling only keeps a hang from
# running into the test's own timeout, where no check would be named.
set -u
pelvo="$1"
tmp="$(mktemp -d)"
trap '[ -n "${xvfb:-}" ] && kill $xvfb 2>/dev/null; [ -n "${watchdog:-}" ] && kill $watchdog 2>/dev/null; rm -rf "$tmp"' EXIT
ceiling=600
failures=0
# check NAME CONDITION [WHAT WAS SEEN]: a failure names the check and what it saw.
check() {
  if ! eval "$2"; then
    echo "FAIL: $1${3:+: $3}"
    failures=$((failures + 1))
  fi
}
# A file's first lines on one line, for a failure's report.
seen() { [ -s "$1" ] && head -c 400 "$1" | tr '\n' ' ' || echo "(empty)"; }
# An exit status in words.
status() {
  if [ "$1" -eq 124 ]; then echo "still running after ${ceiling} s"
  elif [ "$1" -gt 128 ]; then echo "signal $(($1 - 128))"
  else echo "status $1"; fi
}

# A clean start in a fresh folder shows its window and keeps running until
# the window is closed, the way a window manager's close button does it (on a
# private X display); then it ends with status 0. The screen writes its
# number once it takes clients; the read waits for that (or for its end).
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb-err" 2>&1 &
xvfb=$!
number=""
read -r number <"$tmp/display"
check "virtual screen started" '[ -n "$number" ]' "Xvfb: $(seen "$tmp/xvfb-err")"
display=":$number"
env -i PATH="$PATH" PELVO_DATA_DIR="$tmp/data/nested" QT_QPA_PLATFORM=xcb DISPLAY="$display" "$pelvo" >"$tmp/window-out" 2>"$tmp/window-err" &
pid=$!
# Only past the ceiling: the program is ended, and the check says so. Its
# timer goes with it, so nothing is left holding the test's output.
(
  trap 'kill $timer 2>/dev/null; exit 0' TERM
  sleep $ceiling &
  timer=$!
  wait $timer
  kill -0 $pid 2>/dev/null && touch "$tmp/overdue" && kill $pid
) >/dev/null 2>&1 &
watchdog=$!
# Closed in the background while the failing starts below run.
DISPLAY="$display" /usr/bin/python3 "$(dirname "$0")/tools/close_window.py" "$pid" $ceiling 2>"$tmp/closer-err" &
closer=$!

# A start that fails on its own, each within the ceiling.
start() { env -i PATH="$PATH" "$@" timeout $ceiling "$pelvo" >"$tmp/out" 2>"$tmp/err"; }

# A data directory that is a regular file.
touch "$tmp/file"
start PELVO_DATA_DIR="$tmp/file" QT_QPA_PLATFORM=offscreen
rc=$?
check "regular file exits 1" '[ $rc -eq 1 ]' "$(status $rc)"
check "regular file: one error line" '[ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^Error: CreateDataDirectory" "$tmp/err"' \
  "$(seen "$tmp/err")"

# No variable at all (empty values count as unset).
start PELVO_DATA_DIR= XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen
rc=$?
check "no data dir exits 1" '[ $rc -eq 1 ]' "$(status $rc)"
check "no data dir line" 'grep -qx "Error: DataDirectoryUnavailable" "$tmp/err"' "$(seen "$tmp/err")"

# No display: our own error line, not an abort.
start PELVO_DATA_DIR="$tmp/nodisplay" QT_QPA_PLATFORM=xcb DISPLAY=:99999
rc=$?
check "no display exits 1" '[ $rc -eq 1 ]' "$(status $rc)"
check "no display line" '[ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^Error: " "$tmp/err"' "$(seen "$tmp/err")"

# Arguments are not options: the toolkit never sees them.
env -i PATH="$PATH" PELVO_DATA_DIR="$tmp/args" QT_QPA_PLATFORM=offscreen PELVO_EXIT_AFTER_FIRST_FRAME=1 \
  timeout $ceiling "$pelvo" -platform nosuch -style nosuch >"$tmp/out" 2>"$tmp/err"
rc=$?
check "toolkit options are ignored" '[ $rc -eq 0 ] && ! grep -q "^Error" "$tmp/err"' "$(status $rc); $(seen "$tmp/err")"

wait $closer
closed=$?
# A window that never showed or never closed leaves the program running.
[ $closed -eq 0 ] || kill $pid 2>/dev/null
wait $pid
rc=$?
kill $watchdog 2>/dev/null; wait $watchdog 2>/dev/null
kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
overdue="$([ -e "$tmp/overdue" ] && echo "ended by the test after ${ceiling} s; ")"
check "window shown, then closed" '[ $closed -eq 0 ]' "$overdue$(seen "$tmp/closer-err")"
check "closing the window exits 0" '[ $closed -ne 0 ] || [ $rc -eq 0 ]' "$overdue$(status $rc); $(seen "$tmp/window-err")"
check "database created 0600" '[ "$(stat -c %a "$tmp/data/nested/pelvo.db" 2>/dev/null)" = 600 ]' \
  "$(stat -c %a "$tmp/data/nested/pelvo.db" 2>&1)"
check "folder 0700" '[ "$(stat -c %a "$tmp/data/nested" 2>/dev/null)" = 700 ] && [ "$(stat -c %a "$tmp/data")" = 700 ]' \
  "$(stat -c %a "$tmp/data/nested" "$tmp/data" 2>&1 | tr '\n' ' ')"
check "no error output" '[ ! -s "$tmp/window-err" ] || ! grep -q "^Error" "$tmp/window-err"' "$(seen "$tmp/window-err")"

[ $failures -eq 0 ] && echo "startup smoke passed"
exit $failures
