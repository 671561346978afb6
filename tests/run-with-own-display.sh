#!/usr/bin/env bash
# Runs one program on a virtual X display of its own, started for it and stopped after it.
# Tests that open windows thus share no pointer, no keyboard focus and no windows with each
# other, and may run in parallel. Xvfb chooses a free display number itself and reports it once
# it accepts connections (-displayfd), so servers started side by side never race for a number.
# Usage: run-with-own-display.sh PROGRAM [ARGUMENT...]; exits with the program's status.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX")
server=

stop_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

mkfifo "$work/ready"
# -noreset: the server keeps its atoms when a test's last connection closes and another opens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/ready" 2>"$work/server.log" &
server=$!

display=
if ! read -r -t 60 display <"$work/ready" || [ -z "$display" ]; then
    echo "run-with-own-display: Xvfb did not start" >&2
    cat "$work/server.log" >&2 || true
    exit 1
fi

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
