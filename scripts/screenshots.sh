#!/usr/bin/env bash
# Redraws the README's screenshots on a virtual display against the module simulator, as a user
# makes them: the main window receiving data, and the Wireless UART window after a READ-ALL.
# Run it after building (bash scripts/build.sh) whenever the windows change, look at the
# pictures, and check them in:
#   bash scripts/screenshots.sh [<veltrix-terminal> <module-sim>]
# In English (main-window.png, wireless-uart.png); VELTRIX_SHOT_LOCALE=ko_KR.UTF-8 draws them in
# Korean (main-window-ko.png, wireless-uart-ko.png), the locale compiled for the run.
# Each picture is written as soon as it is made, into doc/screenshots/.
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tests/e2e/common.bash"
exe=${1:-$here/build/veltrix-terminal}
sim=${2:-$here/build/tools/module-sim}
out=$here/doc/screenshots
mkdir -p "$out"
export LANG=${VELTRIX_SHOT_LOCALE:-en_US.UTF-8}
suffix=
case $LANG in
    en_*) ;;
    *) suffix=-${LANG%%_*} ;;
esac
if mkdir -p "$work/locale" && localedef -i "${LANG%%.*}" -f UTF-8 "$work/locale/$LANG" 2>/dev/null; then
    export LOCPATH=$work/locale
fi

start_display
"$sim" --port 200 --log >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q COM200 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"
start_program "$exe"
connect_to_last_port 200

# The main window: messages sent in ASCII come back from the simulator's remote end, and the RX
# pane shows them in hex, one line per message (line-feed byte 24, the '$' that starts each).
click 589 $((72 + menu))
xdotool type "24"
click 68 $((324 + menu))
for message in '$VER?' '$ID?' '$CH,11' '$PWR,3' '$PING,1' '$PING,2' '$PING,3'; do
    click 261 "$edit_y"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$message"
    click 549 "$edit_y"
done
last_echo() {  # the RX pane ends with the echo of '$PING,3'
    [[ $(read_pane "$rx_y") == *$'\n24 50 49 4E 47 2C 33 ' ]]
}
wait_for 20 last_echo || fail "the RX pane did not show the echo: $(read_pane "$rx_y")"
click 304 "$rx_y"  # reading the pane selected it all; a click puts the selection away
click 261 "$edit_y"
import -window "$win" "$out/main-window$suffix.png"
echo "screenshots: $out/main-window$suffix.png"

# The Wireless UART window: Tools > Wireless UART, Enable READ/WRITE, then Start READ-ALL, which
# reads the 16 registers of the default device type; the simulator logs each answer. The window
# standing still afterwards (the busy picture no longer moving) means READ-ALL has finished.
click 55 8
click 90 30
wait_for 10 xdotool search --name 'Wireless UART' || fail "Tools > Wireless UART opened nothing"
wireless=$(xdotool search --name 'Wireless UART' | head -1)
xdotool windowmove "$wireless" 0 0
xdotool windowfocus --sync "$wireless"
sleep 0.5
wclick() {  # x y in the wireless window's pixels
    xdotool mousemove --window "$wireless" "$1" "$2" click 1
    sleep 0.2
}
wclick 427 25  # Enable READ/WRITE
answers() { grep -c '^module-sim: answer' "$work/sim.log" || true; }
before=$(answers)
wclick 661 25  # Start READ-ALL
all_answered() { [ $(($(answers) - before)) -ge 16 ]; }
wait_for 60 all_answered ||
    fail "READ-ALL: the simulator answered $(($(answers) - before)) of 16 reads (does the window read yet?)"
settled() {
    import -window "$wireless" "$work/a.png"
    sleep 0.6
    import -window "$wireless" "$work/b.png"
    [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)" = 0 ]
}
wait_for 30 settled || fail "the Wireless UART window kept moving after READ-ALL"
for caption in Warning Error; do
    ! xdotool search --name "^$caption\$" >/dev/null 2>&1 ||
        fail "READ-ALL ended with a '$caption' box"
done
cp "$work/b.png" "$out/wireless-uart$suffix.png"
echo "screenshots: $out/wireless-uart$suffix.png"

# The plot window (in English only, as the README shows it): a device on a pseudo-terminal
# pinned as COM250 (the last port) sends a sine and a square wave as "sin:... sq:..." lines;
# Tools > Plot (the menu's last item) shows them.
if [ -n "$suffix" ]; then
    exit 0
fi
socat pty,raw,echo=0,link="$work/ttyA" pty,raw,echo=0,link="$work/ttyB" 2>"$work/socat.log" &
pids+=($!)
wait_for 10 test -e "$work/ttyB" || fail "socat made no pair"
ln -s "$work/ttyA" "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM250"
xdotool windowmove "$wireless" 700 0  # off the main window's buttons
xdotool windowraise "$win"
xdotool windowfocus --sync "$win"
sleep 0.3
click 448 $((26 + menu))  # Disconnect, and its box
sleep 1
xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$win"
connect_to_last_port 250
click 55 8
xdotool key Up Return
focus_window "Plot" "Tools > Plot opened nothing"
plot=$(xdotool search --name '^Plot$' | head -1)
xdotool windowmove "$plot" 0 0
xdotool windowsize "$plot" 960 600
/usr/bin/python3 - "$work/ttyB" <<'PY'
import math, sys, time, serial
port = serial.Serial(sys.argv[1], 115200)
for i in range(900):
    port.write(b"sin:%.3f sq:%d\r\n" % (math.sin(i * 0.05) * 2.5, 1 if (i // 60) % 2 else -1))
    if i % 50 == 0:
        port.flush()
        time.sleep(0.02)
port.flush()
PY
sleep 1.5
xdotool mousemove --window "$plot" 600 300
sleep 0.5
import -window root -crop 960x600+0+0 "$out/plot.png"
echo "screenshots: $out/plot.png"
