#!/usr/bin/env bash
# End to end against a third-party serial client (pyserial) on a socat pseudo-terminal pair that
# the user pinned as COM255: the line-feed field in the RX display, a fast burst arriving whole,
# ASCII sending, RET, and the TX echo. Panes are read back through the clipboard.
#   third_party.sh <veltrix-terminal> <module-sim (unused)>
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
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
fail() {
    import -window root "$shots/third-party-failure.png" 2>/dev/null || true
    echo "FAIL: $*" >&2
    exit 1
}
wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/veltrix-terminal/ports"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" 2>"$work/socat.log" &
pids+=($!)
wait_for 10 test -e "$work/ttyB" || fail "socat made no pair"
ln -s "$work/ttyA" "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM255"
# Debian's own interpreter, which has python3-serial (another python3 may come first on PATH).
peer() { /usr/bin/python3 "$here/peer.py" "$work/ttyB" "$@"; }

"$exe" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)
wait_for 30 xdotool search --name '^Veltrix  Inc\. - $' || fail "no main window"
win=$(xdotool search --name '^Veltrix  Inc\. - $' | head -1)
xdotool windowmove "$win" 0 0
xdotool windowfocus --sync "$win"
sleep 0.5
click() { xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"; sleep 0.2; }
menu=20  # window pixels: 1.5 per dialog unit, below a menu bar of about 20 pixels

# Connect to COM255, the last entry of the port list.
click 448 $((26 + menu))
wait_for 10 xdotool search --name '^Serial Configuration$' || fail "no Serial Configuration dialog"
xdotool windowfocus --sync "$(xdotool search --name '^Serial Configuration$' | head -1)"
xdotool key Tab Tab End Return
wait_for 10 xdotool search --name '^COM 255$' || fail "no connection message"
xdotool windowfocus --sync "$(xdotool search --name '^COM 255$' | head -1)"
xdotool key Return
wait_for 10 sh -c "! xdotool search --name '^COM 255\$'" || fail "the message stayed"
xdotool windowfocus --sync "$win"

read_pane() {  # $1 = y of the pane's middle
    click 304 "$1"
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null || true
}
rx_y=$((195 + menu))
tx_y=$((408 + menu))
expect_pane() {  # $1 = y, $2 = text, $3 = what
    local got=""
    for _ in $(seq 30); do
        got=$(read_pane "$1"; echo x)
        got=${got%x}
        [ "$got" = "$2" ] && return 0
        sleep 0.3
    done
    fail "$3: the pane shows '${got:0:200}' (${#got} characters; expected ${#2})"
}
clear_pane() {  # the pane's own context menu: Clear is its last item
    click 304 "$1" 3
    xdotool key Up Return
    sleep 0.2
}

# Line-feed byte 02 in the hex display.
click 589 $((72 + menu))
xdotool type "02"
peer send 41024302
expect_pane "$rx_y" $'41 \n02 43 \n02 ' "line-feed rule"
import -window root "$shots/third-party-linefeed.png"

# A burst at the pty's speed arrives whole and in order (line-feed field emptied first).
click 589 $((72 + menu))
xdotool key End BackSpace BackSpace
clear_pane "$rx_y"
expected=$(peer burst 100000 7)
expect_pane "$rx_y" "$expected" "burst of 100000 bytes"

# ASCII sending, then RET.
click 68 $((324 + menu))
click 261 $((494 + menu))
xdotool type --delay 30 "hi"
# The peer listens first: opening a port discards what is waiting in it.
press_and_expect() {  # $1 = x of the button, $2 = the bytes, $3 = what
    rm -f "$work/ready"
    peer expect "$2" "$work/ready" &
    local listener=$!
    wait_for 10 test -e "$work/ready" || fail "the peer did not start"
    click "$1" $((494 + menu))
    wait "$listener" || fail "the peer did not get $3"
}
press_and_expect 549 6869 "'hi' from SEND"
press_and_expect 591 0d "the carriage return from RET"
expect_pane "$tx_y" $'hi\n' "TX echo"
import -window root "$shots/third-party-ascii.png"

xdotool key Escape
wait_for 10 sh -c "! kill -0 $app" || fail "Escape did not end the program"
echo "PASS (screenshots in $shots)"
