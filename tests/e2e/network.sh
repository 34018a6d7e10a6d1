#!/usr/bin/env bash
# End to end through ser2net on 127.0.0.1, as a user whose boards hang off another machine sets
# it up: ports pinned to rfc2217:// URLs. First a URL nobody serves: the failure box says why.
# Then a pseudo-terminal served by ser2net with a third-party serial client (pyserial) on its far
# end: bytes both ways, 0xFF among them, and a burst arriving whole; then the server is killed and
# the window says the connection ended. Then the module simulator behind ser2net: the Wireless
# UART window's READ-ALL through the network port.
#   network.sh <veltrix-terminal> <module-sim>
source "$(dirname "$0")/common.bash"
exe=$1
sim=$2
here=$(cd "$(dirname "$0")" && pwd)

free_port() {
    /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
listening() {  # port: in the kernel's table of listening sockets
    grep -q "0100007F:$(printf '%04X' "$1") 00000000:0000 0A" /proc/net/tcp
}
# ser2net with ser2net's defaults, serving device $1 by RFC 2217 on port $2; it dies with the
# script, whatever ends it.
serve() {
    setpriv --pdeathsig KILL ser2net -n -u -P "$work/ser2net-$2.pid" \
        -Y "connection: &c$2#  accepter: telnet(rfc2217),tcp,127.0.0.1,$2#  connector: serialdev,$1,115200n81,local#" \
        >"$work/ser2net-$2.log" 2>&1 &
    pids+=($!)
    wait_for 10 listening "$2" || fail "ser2net did not start: $(cat "$work/ser2net-$2.log")"
}

start_display
ports=$XDG_CONFIG_HOME/veltrix-terminal/ports
cat >"$XDG_CONFIG_HOME/veltrix-terminal/veltrix-terminal.conf" <<'CONF'
[wireless]
enable_code=5A A5 C3 3C 01 02 03 04
CONF

# A URL that nothing serves: the open fails and the box says why.
ln -s "rfc2217://127.0.0.1:$(free_port)" "$ports/COM253"
start_program "$exe"
click 448 $((26 + menu))
focus_window "Serial Configuration" "no Serial Configuration dialog"
xdotool key Tab Tab End Return
focus_window "COM 253" "no failure box for a URL nobody serves"
import -window root "$shots/network-refused.png"
xdotool key Return
wait_for 10 sh -c "! xdotool search --name '^COM 253\$'" || fail "the failure box stayed"
end_with_escape

# A pseudo-terminal behind ser2net, pyserial on its far end.
socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" 2>"$work/socat.log" &
pids+=($!)
wait_for 10 test -e "$work/ttyB" || fail "socat made no pair"
line=$(free_port)
serve "$work/ttyA" "$line"
line_server=${pids[-1]}
ln -s "rfc2217://127.0.0.1:$line" "$ports/COM254"
peer() { /usr/bin/python3 "$here/peer.py" "$work/ttyB" "$@"; }

start_program "$exe"
connect_to_last_port 254
peer send 41FFFF00FF0D0A42FF
expect_pane "$rx_y" "41 FF FF 00 FF 0D 0A 42 FF " "bytes from the far end, 0xFF among them"
clear_pane "$rx_y"
expected=$(peer burst 100000 15)
expect_pane "$rx_y" "$expected" "a burst of 100000 bytes"
clear_pane "$rx_y"
rm -f "$work/ready"
peer expect FF00FFFF410D "$work/ready" &
listener=$!
wait_for 10 test -e "$work/ready" || fail "the peer did not start"
click 261 "$edit_y"
xdotool type --delay 30 "FF00FFFF410D"
click 549 "$edit_y"  # SEND
wait "$listener" || fail "the far end did not get FF 00 FF FF 41 0D"
import -window root "$shots/network-pty.png"
# The server goes away mid-connection: the window tells why and is disconnected.
kill -KILL "$line_server"
{ wait "$line_server" || true; } 2>/dev/null  # no word from the shell about the killed job
focus_window "COM 254" "no box when the server went away"
import -window root "$shots/network-lost.png"
xdotool key Return
wait_for 10 sh -c "! xdotool search --name '^COM 254\$'" || fail "the box stayed"
end_with_escape

# The module simulator behind ser2net: READ-ALL of the Wireless UART window.
"$sim" --port 200 --log >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q "COM200 -> " "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"
module=$(sed -n 's/^module-sim: COM200 -> //p' "$work/sim.log" | head -1)
radio=$(free_port)
serve "$module" "$radio"
ln -s "rfc2217://127.0.0.1:$radio" "$ports/COM255"
start_program "$exe"
connect_to_last_port 255
click 55 8
click 90 30
wait_for 10 xdotool search --name '^:: Wireless UART ::$' || fail "Tools > Wireless UART opened nothing"
wireless=$(xdotool search --name '^:: Wireless UART ::$' | head -1)
xdotool windowmove "$wireless" 550 0
xdotool windowfocus --sync "$wireless"
sleep 0.5
wclick() {
    xdotool mousemove --window "$wireless" "$1" "$2" click 1
    sleep 0.2
}
frames() { grep -c '^module-sim: frame' "$work/sim.log" || true; }
wclick 427 25  # Enable READ/WRITE
wait_for 10 grep -q "^module-sim: enable code 5A A5 C3 3C 01 02 03 04$" "$work/sim.log" ||
    fail "the simulator got no enable code through ser2net: $(cat "$work/sim.log")"
before=$(frames)
wclick 661 25  # Start READ-ALL
all_asked() { [ $(($(frames) - before)) -ge 16 ]; }
wait_for 60 all_asked || fail "READ-ALL asked for $(($(frames) - before)) of 16 registers"
answers() { grep '^module-sim: answer' "$work/sim.log" | tail -16 | grep -c '^module-sim: answer 82 '; }
wait_for 10 sh -c "[ \$(grep '^module-sim: answer 82 ' '$work/sim.log' | wc -l) -ge 16 ]" ||
    fail "the simulator answered $(answers) of 16 reads"
expect_field 267 63 "0F " "Channel"
expect_field 267 105 "AB CD " "Netwokr ID"
expect_field 267 390 "00 64 " "Active Time(ms)"
expect_field 160 495 "10 32 54 76 98 BA DC FE EF CD AB 89 67 45 23 01 " "Security Key"
for caption in Warning Error; do
    ! xdotool search --name "^$caption\$" >/dev/null 2>&1 || fail "READ-ALL raised a '$caption' box"
done
wclick 148 63
import -window root "$shots/network-wireless.png"
end_with_escape
echo "PASS (screenshots in $shots)"
