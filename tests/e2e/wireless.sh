#!/usr/bin/env bash
# End to end: the real program configures the simulated module as a user does. Connection to
# the simulator; Tools > Wireless UART; Enable READ/WRITE (the enable code of the settings file);
# Enable Status Return; "Waiting Status"; Start READ-ALL. The simulator must have been asked for
# the 16 registers in their order and answered each with its status and information answers
# back to back; afterwards every read field shows the module's value (read back through the
# clipboard), no box has come up, and the button is released.
#   wireless.sh <veltrix-terminal> <module-sim>
source "$(dirname "$0")/common.bash"
exe=$1
sim=$2

start_display
write_wireless_settings
"$sim" --port 200 --log >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q COM200 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"
start_program "$exe"
connect_to_last_port 200

click 55 8
click 90 30
wait_for 10 xdotool search --name '^:: Wireless UART ::$' || fail "Tools > Wireless UART opened nothing"
wireless=$(xdotool search --name '^:: Wireless UART ::$' | head -1)
xdotool windowmove "$wireless" 550 0  # beside the main window, which Escape ends
xdotool windowfocus --sync "$wireless"
sleep 0.5
# Positions in the window's pixels: 1.5 per dialog unit, no menu bar.
wclick() {
    xdotool mousemove --window "$wireless" "$1" "$2" click 1
    sleep 0.2
}
frames() { grep -c '^module-sim: frame' "$work/sim.log" || true; }

wclick 427 25  # Enable READ/WRITE
wait_for 10 grep -q "^module-sim: enable code 5A A5 C3 3C 01 02 03 04$" "$work/sim.log" ||
    fail "the simulator got no enable code: $(cat "$work/sim.log")"
wclick 544 25  # Enable Status Return
wait_for 10 grep -q "^module-sim: frame 16 80 00 96$" "$work/sim.log" ||
    fail "no Enable Status Return frame: $(cat "$work/sim.log")"
wclick 190 21  # the wait mode: "Waiting Status" is the second item
xdotool key Down Return
sleep 0.3
before=$(frames)
wclick 661 25  # Start READ-ALL
all_asked() { [ $(($(frames) - before)) -ge 16 ]; }
wait_for 30 all_asked || fail "READ-ALL asked for $(($(frames) - before)) of 16 registers"
asked=$(grep '^module-sim: frame' "$work/sim.log" | tail -16 | cut -d' ' -f3- | tr '\n' ',')
expected="1F 11 00 30,1F 10 00 2F,1F 12 00 31,1F 13 00 32,1F 14 00 33,1F 19 00 38,1F 18 00 37,\
1F 1B 00 3A,1F 1C 00 3B,1F 15 00 34,1F 1A 00 39,1F 1D 00 3C,1F 30 00 4F,1F 31 00 50,1F 17 00 36,\
1F 16 00 35,"
[ "$asked" = "$expected" ] || fail "READ-ALL asked in the wrong order: $asked"
# Every read was answered with a status answer and an information answer.
answers=$(grep '^module-sim: answer' "$work/sim.log" | tail -32 | grep -c '^module-sim: answer 8[02] ')
[ "$answers" = 32 ] || fail "the simulator sent $answers of 32 answers"

left=267  # the read fields of the left block
expect_field $left 63 "0F " "Channel"
expect_field $left 84 "03 " "Transmit Power"
expect_field $left 105 "AB CD " "Netwokr ID"
expect_field $left 126 "FF FF " "Destination Address"
expect_field $left 147 "00 01 " "Device Address"
expect_field $left 183 "01 " "DSN-Filter"
expect_field $left 201 "00 " "AckReq"
expect_field $left 226 "50 " "Max Payload Length"
expect_field $left 250 "04 " "ChannelAccess Retry"
expect_field $left 268 "05 " "NoAck Retry"
expect_field $left 291 "02 " "Transmit Number"
expect_field $left 330 "00 0A " "Inter-Pkt Duration(ms)"
expect_field $left 369 "00 05 " "Wakeup Period(s)"
expect_field $left 390 "00 64 " "Active Time(ms)"
expect_field $left 427 "01 " "Security Suite"
expect_field 160 495 "10 32 54 76 98 BA DC FE EF CD AB 89 67 45 23 01 " "Security Key"
expect_field 643 61 "07 " "Serial BPS"
expect_field 643 $(((51 + 7 * 12 + 6) * 3 / 2)) "1" "MODE : Status Return"
expect_field 643 $(((51 + 6) * 3 / 2)) "0" "MODE : RX-Opcode"
expect_field 643 $(((151 + 7 * 12 + 6) * 3 / 2)) "0" "OPTION : OPTION Freezing"
for caption in Warning Error; do
    ! xdotool search --name "^$caption\$" >/dev/null 2>&1 || fail "READ-ALL raised a '$caption' box"
done
wclick 148 63  # into the channel's write field: the picture shows no selection
import -window "$wireless" "$shots/wireless-read-all.png"

end_with_escape
echo "PASS (screenshots in $shots)"
