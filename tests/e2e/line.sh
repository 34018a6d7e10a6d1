#!/usr/bin/env bash
# End to end: XON/XOFF against a third-party serial client (pyserial) on a socat pseudo-terminal
# pair. Line > Flow control is XON/XOFF from the settings file; a 200000-byte ASCII transmission
# is pasted and sent; the client says XOFF half way, holds the line for two seconds and says
# XON. Meanwhile the window answers and its status row says it waits for XON; nothing is lost.
# Then File > Send File... sends a file as it is, chosen in Qt's file dialog by typing its path:
# the client gets its bytes exactly, the TX pane the one line that says so; a bigger file to a far
# end that reads slowly is read over the accessibility bus and cancelled there. Then, on the same
# connection, the plot window plots what the client sends, shows each series with its last value
# over the accessibility bus, and saves it back as it was sent.
#   line.sh <veltrix-terminal> <module-sim (unused)>
source "$(dirname "$0")/common.bash"
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
status_y=$((518 + menu))  # the status row in single-data form
total=200000

start_display
start_accessibility_bus  # for the plot window's check
socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" 2>"$work/socat.log" &
pids+=($!)
wait_for 10 test -e "$work/ttyB" || fail "socat made no pair"
ln -s "$work/ttyA" "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM255"
printf '[line]\nflow_control=xonxoff\n' >"$XDG_CONFIG_HOME/veltrix-terminal/veltrix-terminal.conf"
peer() { /usr/bin/python3 "$here/peer.py" "$work/ttyB" "$@"; }
# File > Send File..., Raw (the protocol box's default), the path typed into the file dialog.
send_file_from_menu() {
    click 20 10
    xdotool key Down Return
    focus_window "Send File" "no protocol choice"
    xdotool key Return
    wait_for 10 sh -c "xdotool search --name '^Send File\$' | grep -q ." || fail "no file dialog"
    sleep 0.5
    xdotool type --delay 5 "$1"
    xdotool key Return
}

start_program "$exe"
connect_to_last_port 255

# ASCII, and the letters pasted into the TX edit.
click 68 $((324 + menu))
/usr/bin/python3 -c "import sys; sys.stdout.write(''.join(chr(65 + i % 26) for i in range($total)))" |
    xclip -selection clipboard -i
click 261 "$edit_y"
xdotool key ctrl+v
sleep 0.5

peer xonxoff "$total" 100000 2 "$work/ready" >"$work/peer.log" 2>&1 &
listener=$!
wait_for 10 test -e "$work/ready" || fail "the peer did not start"
click 549 "$edit_y"

# While the line is held the window answers: its status field is read through the clipboard.
held=""
for _ in $(seq 20); do
    xdotool mousemove --window "$win" 350 "$status_y" click 1
    xdotool key ctrl+a ctrl+c
    sleep 0.1
    held=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$held" = "Waiting for XON" ] && break
    sleep 0.1
done
[ "$held" = "Waiting for XON" ] || fail "the status row says '$held' while the line is held"
import -window root "$shots/line-held.png"
wait "$listener" || fail "the peer: $(cat "$work/peer.log")"
echo "peer: $(cat "$work/peer.log")"

# Once the line is free the status row says nothing any more (an empty field copies nothing:
# the clipboard keeps its marker).
empty=""
for _ in $(seq 20); do
    printf marker | xclip -selection clipboard -i
    xdotool mousemove --window "$win" 350 "$status_y" click 1
    xdotool key ctrl+a ctrl+c
    sleep 0.1
    empty=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$empty" = marker ] && break
    sleep 0.2
done
[ "$empty" = marker ] || fail "the status row still says '$empty'"

# File > Send File..., Raw (the list's first choice), the file's path typed into the dialog.
size=70000
head -c $size /dev/urandom >"$work/firmware.bin"
clear_pane "$tx_y"
peer receive $size "$work/got.bin" "$work/ready-file" >"$work/peer-file.log" 2>&1 &
listener=$!
wait_for 10 test -e "$work/ready-file" || fail "the peer did not start for the file"
send_file_from_menu "$work/firmware.bin"
wait "$listener" || fail "the peer: $(cat "$work/peer-file.log")"
cmp "$work/firmware.bin" "$work/got.bin" || fail "the far end got other bytes than the file's"
sent=""
for _ in $(seq 20); do
    sent=$(read_pane "$tx_y")
    [[ "$sent" == *"[sent firmware.bin: $size of $size bytes]"* ]] && break
    sleep 0.3
done
[[ "$sent" == *"[sent firmware.bin: $size of $size bytes]"* ]] ||
    fail "the TX pane says '${sent:0:200}' after the file"
import -window root "$shots/line-file-sent.png"
# A file the far end reads slowly (1 KiB every 50 ms): the transfer is under way for a while, its
# progress is read over the accessibility bus, and Cancel pressed there ends it with the line
# that says how far it got.
head -c $((4 * 1024 * 1024)) /dev/urandom >"$work/big.bin"
/usr/bin/python3 - "$work/ttyB" "$work/slow-done" <<'PY' &
import os, sys, time, tty
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
tty.setraw(fd)
while not os.path.exists(sys.argv[2]):
    try:
        os.read(fd, 1024)
    except BlockingIOError:
        pass
    time.sleep(0.05)
# What the window handed to the line before Cancel is still on its way: read until the line is
# quiet. Left unread, it stops socat in its write to this end, and socat then carries nothing
# the other way either (the plot's samples below would never reach the window).
quiet = time.monotonic()
while time.monotonic() - quiet < 1.0:
    try:
        if os.read(fd, 65536):
            quiet = time.monotonic()
    except BlockingIOError:
        time.sleep(0.02)
PY
slow=$!
pids+=($slow)
send_file_from_menu "$work/big.bin"
timeout 60 "$python" "$here/transfer_check.py" big.bin || fail "the transfer's progress over the bus"
touch "$work/slow-done"
wait "$slow" || fail "the slow far end did not end"
sent=""
for _ in $(seq 20); do
    sent=$(read_pane "$tx_y")
    [[ "$sent" == *"[sent big.bin: "*" of 4194304 bytes"* ]] && break
    sleep 0.3
done
[[ "$sent" == *"[sent big.bin: "*" of 4194304 bytes"* ]] ||
    fail "the TX pane says '${sent:0:300}' after Cancel"

# The plot on the same connection: Tools > Plot (the menu's last item); the client sends a sine
# and a square wave as "sin:... sq:..." lines; Save Data... (Qt's file dialog, the name typed)
# writes every sample back, compared with what was sent.
click 55 8
xdotool key Up Return
focus_window "Plot" "Tools > Plot opened nothing"
plot=$(xdotool search --name '^Plot$' | head -1)
xdotool windowmove "$plot" 0 0
xdotool windowsize "$plot" 960 600
sleep 0.5
/usr/bin/python3 - "$work/ttyB" "$work/sent.csv" <<'PY'
import math, sys, serial
port = serial.Serial(sys.argv[1], 115200)
with open(sys.argv[2], "w") as sent:
    for i in range(400):
        sin, sq = "%.3f" % math.sin(i * 0.05), "1" if (i // 50) % 2 else "-1"
        port.write(("sin:%s sq:%s\r\n" % (sin, sq)).encode())
        sent.write("%s,%s\n" % (sin, sq))
port.flush()
PY
sleep 1
import -window root "$shots/line-plot.png"
# Its series and their last values as a screen reader reads them.
read -r last_sin last_sq < <(tail -1 "$work/sent.csv" | tr , ' ')
timeout 60 "$python" "$here/plot_check.py" "$last_sin" "$last_sq" ||
    fail "the plot over the accessibility bus"
xdotool mousemove --window "$plot" 810 21 click 1
focus_window "Save Data" "Save Data... opened no file dialog"
xdotool type --delay 10 "$work/plot.csv"
xdotool key Return
wait_for 10 test -s "$work/plot.csv" || fail "Save Data... wrote nothing"
/usr/bin/python3 - "$work/sent.csv" "$work/plot.csv" <<'PY' || fail "the saved samples are not those sent"
import csv, sys
sent = [[float(v) for v in row] for row in csv.reader(open(sys.argv[1]))]
saved = list(csv.reader(open(sys.argv[2])))
if saved[0] != ["time", "sin", "sq"]:
    sys.exit("header %r" % saved[0])
got = [[float(v) for v in row[1:]] for row in saved[1:]]
if got != sent:
    sys.exit("%d samples saved, %d sent; first differing: %r" % (
        len(got), len(sent), next((g, s) for g, s in zip(got + [None] * len(sent), sent) if g != s)))
PY
# Aside, off the main window, which ends the program with the plot still open.
xdotool windowmove "$plot" 600 0
xdotool windowfocus --sync "$win"
end_with_escape
echo "PASS (screenshots in $shots)"
