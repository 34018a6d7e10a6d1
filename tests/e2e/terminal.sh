#!/usr/bin/env bash
# End to end: the real program on its own X server beside the module simulator. A user's path:
# the window comes up with its caption, menu and controls; Connection, choose the simulator's
# port, Connect; type hex bytes, SEND; the simulator echoes them and the RX pane shows them (read
# back through the clipboard, as a user copies them); Tools > Wireless UART opens its window;
# Escape ends the program.
#   terminal.sh <veltrix-terminal> <module-sim>
set -euo pipefail
exe=$1
sim=$2
work=$(mktemp -d)
shots=${E2E_SHOTS:-$work}
mkdir -p "$shots"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

"$sim" --port 200 >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q COM200 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"

"$exe" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)
wait_for 30 xdotool search --name '^Veltrix  Inc\. - $' || fail "no main window"
win=$(xdotool search --name '^Veltrix  Inc\. - $' | head -1)
[ "$(xdotool getwindowname "$win")" = "Veltrix  Inc. - " ] || fail "caption"
xdotool windowmove "$win" 0 0
xdotool windowfocus --sync "$win"
sleep 0.5

import -window root "$shots/main-window.png"
[ -s "$shots/main-window.png" ] || fail "empty screenshot"
colours=$(convert "$shots/main-window.png" -format %k info:)
[ "$colours" -gt 50 ] || fail "the screenshot shows almost nothing ($colours colours)"

click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.2; }
# Positions in window pixels: 1.5 pixels per dialog unit, below a menu bar of about 20 pixels.
menu=20

# Connection -> Serial Configuration: Tab to the port list, End picks the last port (COM200,
# the highest number), Enter presses the default button Connect.
click 448 $((26 + menu))
wait_for 10 xdotool search --name '^Serial Configuration$' || fail "no Serial Configuration dialog"
settings=$(xdotool search --name '^Serial Configuration$' | head -1)
xdotool windowfocus --sync "$settings"
xdotool key Tab Tab End Return
wait_for 10 xdotool search --name '^COM 200$' || fail "no connection message"
box=$(xdotool search --name '^COM 200$' | head -1)
import -window root "$shots/connected-message.png"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_for 10 sh -c "! xdotool search --name '^COM 200\$'" || fail "the message stayed"
xdotool windowfocus --sync "$win"

# Type three bytes into the TX edit and SEND them.
click 261 $((494 + menu))
xdotool type --delay 30 "414243"
click 549 $((494 + menu))
sleep 1
import -window root "$shots/after-send.png"

# Read the RX pane the way a user does: click, Ctrl+A, Ctrl+C.
read_pane() {
    click "$1" "$2"
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null
}
rx=""
for _ in $(seq 20); do
    rx=$(read_pane 304 $((195 + menu)))
    [ "$rx" = "41 42 43 " ] && break
    sleep 0.5
done
[ "$rx" = "41 42 43 " ] || fail "RX pane shows '$rx', not '41 42 43 '"
tx=$(read_pane 304 $((408 + menu)))
[ "$tx" = "41 42 43 " ] || fail "TX pane shows '$tx'"

# Tools > Wireless UART.
click 55 8
click 90 30
wait_for 10 xdotool search --name '^Wireless UART$' || fail "Tools > Wireless UART opened nothing"
import -window root "$shots/wireless.png"

# Escape in the main window ends the program.
xdotool windowfocus --sync "$win"
click 304 $((195 + menu))
xdotool key Escape
wait_for 10 sh -c "! kill -0 $app" || fail "Escape did not end the program"
wait "$app" || fail "the program ended with status $?"
[ -L "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM200" ] || fail "module-sim lost its entry"
echo "PASS (screenshots in $shots)"
