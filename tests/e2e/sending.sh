#!/usr/bin/env bash
# End to end: periodic and multi-packet sending from the real program, with a window manager
# (openbox), to a third-party serial client (pyserial) on a socat pair pinned as COM255, whose
# timestamps measure the gaps. Periodic sending with a 50 ms period; Multi-Data with three rows
# typed into the TX DATA dialog, the first and third ticked, a 100 ms interval; then the list
# repeating and the window closed with its close box (Alt+F4) in the middle of the sending. In
# between, Multi-Data unticked in the middle of a pass: no row goes out after it.
#   sending.sh <veltrix-terminal> <module-sim (unused)>
source "$(dirname "$0")/common.bash"
exe=$1
here=$(cd "$(dirname "$0")" && pwd)

start_display
start_window_manager
socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" 2>"$work/socat.log" &
pids+=($!)
wait_for 10 test -e "$work/ttyB" || fail "socat made no pair"
ln -s "$work/ttyA" "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM255"
peer() { /usr/bin/python3 "$here/peer.py" "$work/ttyB" "$@"; }

start_program "$exe"
connect_to_last_port 255

# Places in window pixels (1.5 per dialog unit, below the menu bar).
periodic_x=470 multi_x=357 box_y=$((324 + menu))
field_x=549 period_y=$((324 + menu)) interval_y=$((537 + menu))
send_x=549 insert_y=$((556 + menu))

# Starts the peer listening for $1 (hex); "wait_peer" collects its timed reads into $work/reads.
listen() {
    rm -f "$work/ready"
    peer timed "$1" "$work/ready" >"$work/reads" &
    listener=$!
    wait_for 10 test -e "$work/ready" || fail "the peer did not start"
}
wait_peer() { wait "$listener" || fail "the peer did not get $1: $(cat "$work/reads")"; }
set_field() {  # x y text
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
}

# Periodic sending of AA every 50 ms: ten transmissions, each gap the period and a little.
click 261 "$edit_y"
xdotool type --delay 30 "AA"
set_field "$field_x" "$period_y" 50
listen "$(printf 'AA%.0s' $(seq 10))"
click "$periodic_x" "$box_y"
wait_peer "ten periodic transmissions"
import -window root "$shots/sending-periodic.png"
click "$periodic_x" "$box_y"
# The client's own reads are late now and then on a busy machine, which moves single gaps both
# ways, and two may come in one read; the mean gap is the period and the transmission time.
# A late read can only make the time since the first one longer, so every byte k also comes no
# sooner than k periods after the first (less a margin for a late first read).
awk 'NR == 1 { first = $1 } { last = $1; index_ = seen; seen += length($2) / 2 }
     $1 - first < index_ * 50 - 25 { early = 1 }
     END { mean = (last - first) / index_;
           exit !(!early && index_ >= 5 && mean >= 45 && mean <= 120) }' "$work/reads" ||
    fail "periodic gaps: $(cat "$work/reads")"

# Multi-Data: the tall layout.
click "$multi_x" "$box_y"
wait_for 10 sh -c "xdotool getwindowgeometry $win | grep -q 'x679'" || fail "the window did not grow"
import -window root "$shots/sending-tall.png"

# Three rows through the TX DATA dialog: Insert, type into the edit, Enter presses OK.
for packet in 0102 03 0405; do
    click "$send_x" "$insert_y"
    focus_window "TX DATA" "Insert opened no TX DATA dialog"
    dialog=$(xdotool search --name '^TX DATA$' | head -1)
    [ "$packet" = 03 ] && import -window root "$shots/sending-txdata.png"
    xdotool mousemove --window "$dialog" 285 21 click 1
    xdotool type --delay 30 "$packet"
    xdotool key Return
    wait_for 10 sh -c "! xdotool search --name '^TX DATA\$'" || fail "TX DATA stayed open"
    xdotool windowfocus --sync "$win"
done

# The first and third rows ticked with the space bar, from the first row on.
click 200 $((534 + menu))
xdotool key Home space Down Down space
set_field "$field_x" "$interval_y" 100
import -window root "$shots/sending-list.png"
listen 01020405
click "$send_x" "$edit_y"
wait_peer "the first and third rows"
# The line may split a transmission over reads; the third byte begins the second transmission.
third=$(awk '{ before = seen; seen += length($2) / 2 } before < 3 && seen >= 3 { print $1 }' \
    "$work/reads")
awk -v t="$third" 'BEGIN { exit !(t >= 80 && t <= 400) }' ||
    fail "the second row came ${third} ms after the first: $(cat "$work/reads")"

# Multi-Data mode left in the middle of a pass ends it: after the first row, nothing more.
set_field "$field_x" "$interval_y" 1500
rm -f "$work/ready" "$work/first"
peer quiet 0102 "$work/first" 2 "$work/ready" >"$work/quiet" 2>&1 &
listener=$!
wait_for 10 test -e "$work/ready" || fail "the peer did not start"
click "$send_x" "$edit_y"
wait_for 10 test -e "$work/first" || fail "the first row did not come"
click "$multi_x" "$box_y"
wait "$listener" || fail "a row came after Multi-Data was left: $(cat "$work/quiet")"
click "$multi_x" "$box_y"
wait_for 10 sh -c "xdotool getwindowgeometry $win | grep -q 'x679'" || fail "the window did not grow"
set_field "$field_x" "$interval_y" 100

# The list repeating (Periodic in Multi-Data mode, period 0), then the close box mid-send.
set_field "$field_x" "$period_y" 0
click "$periodic_x" "$box_y"
listen 0102040501020405
click "$send_x" "$edit_y"
wait_peer "the list twice"
xdotool windowfocus --sync "$win"
xdotool key alt+F4
wait_for 10 sh -c "! kill -0 $app" || fail "the window did not close while sending"
wait "$app" || fail "the program ended with status $?"
echo "PASS (screenshots in $shots)"
