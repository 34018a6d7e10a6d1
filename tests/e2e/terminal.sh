#!/usr/bin/env bash
# End to end: the real program on its own X server beside the module simulator. A user's path:
# the window comes up with its caption, menu and controls; Connection, choose the simulator's
# port, Connect; type hex bytes, SEND; the simulator echoes them and the RX pane shows them (read
# back through the clipboard, as a user copies them); Tools > Wireless UART opens its window;
# Escape ends the program.
#   terminal.sh <veltrix-terminal> <module-sim>
source "$(dirname "$0")/common.bash"
exe=$1
sim=$2

start_display
"$sim" --port 200 >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q COM200 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"

start_program "$exe"
[ "$(xdotool getwindowname "$win")" = "Veltrix  Inc. - " ] || fail "caption"
import -window root "$shots/main-window.png"
[ -s "$shots/main-window.png" ] || fail "empty screenshot"
colours=$(convert "$shots/main-window.png" -format %k info:)
[ "$colours" -gt 50 ] || fail "the screenshot shows almost nothing ($colours colours)"

connect_to_last_port 200

# Three bytes typed into the TX edit and sent; the simulator echoes them.
click 261 "$edit_y"
xdotool type --delay 30 "414243"
click 549 "$edit_y"
expect_pane "$rx_y" "41 42 43 " "RX pane"
expect_pane "$tx_y" "41 42 43 " "TX pane"
import -window root "$shots/after-send.png"

# Tools > Wireless UART.
click 55 8
click 90 30
wait_for 10 xdotool search --name '^:: Wireless UART ::$' || fail "Tools > Wireless UART opened nothing"
import -window root "$shots/wireless.png"
# Out of the way of the main window, which Escape ends with the wireless window still open.
xdotool windowmove "$(xdotool search --name '^:: Wireless UART ::$' | head -1)" 600 0

end_with_escape
[ -L "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM200" ] || fail "module-sim lost its entry"
echo "PASS (screenshots in $shots)"
