#!/usr/bin/env bash
# End to end against a third-party serial client (pyserial) on a socat pseudo-terminal pair that
# the user pinned as COM255: the line-feed field in the RX display, a fast burst arriving whole,
# find in a pane of 5 Mi characters (read over the accessibility bus, find_check.py), ASCII
# sending, RET, and the TX echo. Panes are read back through the clipboard.
#   third_party.sh <veltrix-terminal> <module-sim (unused)>
source "$(dirname "$0")/common.bash"
exe=$1
here=$(cd "$(dirname "$0")" && pwd)

start_display
start_accessibility_bus
socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" 2>"$work/socat.log" &
pids+=($!)
wait_for 10 test -e "$work/ttyB" || fail "socat made no pair"
ln -s "$work/ttyA" "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM255"
# Debian's own interpreter, which has python3-serial (another python3 may come first on PATH).
peer() { /usr/bin/python3 "$here/peer.py" "$work/ttyB" "$@"; }

start_program "$exe"
connect_to_last_port 255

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

# Ctrl+F in the pane once the device has sent 5 Mi characters' worth; the count and the match
# read over the bus.
clear_pane "$rx_y"
timeout 120 "$python" "$here/find_check.py" "$work/ttyB" "$shots/third-party-find.png" ||
    fail "find in the RX pane (program log: $(tail -5 "$work/app.log"))"
clear_pane "$rx_y"

# ASCII sending, then RET.
click 68 $((324 + menu))
click 261 "$edit_y"
xdotool type --delay 30 "hi"
# The peer listens first: opening a port discards what is waiting in it.
press_and_expect() {  # $1 = x of the button, $2 = the bytes, $3 = what
    rm -f "$work/ready"
    peer expect "$2" "$work/ready" &
    local listener=$!
    wait_for 10 test -e "$work/ready" || fail "the peer did not start"
    click "$1" "$edit_y"
    wait "$listener" || fail "the peer did not get $3"
}
press_and_expect 549 6869 "'hi' from SEND"
press_and_expect 591 0d "the carriage return from RET"
expect_pane "$tx_y" $'hi\n' "TX echo"
import -window root "$shots/third-party-ascii.png"

end_with_escape
echo "PASS (screenshots in $shots)"
