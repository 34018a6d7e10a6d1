# Shared by the end-to-end scripts (sourced, not run): an X server of the test's own, the program
# started on it, and the user's moves — clicks at window positions, keys, panes read back through
# Ctrl+A, Ctrl+C and the clipboard.
#
# Window positions are in window pixels: 1.5 pixels per dialog unit, below a menu bar of about 20.

set -euo pipefail
# The program speaks the locale's language: the scripts read the design's texts unless one asks
# for another (LANG).
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
work=$(mktemp -d)
shots=${E2E_SHOTS:-$work}
mkdir -p "$shots"
pids=()
menu=20
rx_y=$((195 + menu))  # the middle of the RX pane
tx_y=$((408 + menu))  # the middle of the TX pane
edit_y=$((494 + menu))  # the TX edit and its buttons

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    import -window root "$shots/$(basename "$0" .sh)-failure.png" 2>/dev/null || true
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

# An X server and a device map of the test's own.
start_display() {
    export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
    mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/veltrix-terminal/ports"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$work/display")"
}

# A window manager (openbox) on the test's X server. On a loaded machine the first try may find
# the display not yet taking clients: it is tried three times.
start_window_manager() {
    local try
    for try in 1 2 3; do
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        pids+=($!)
        wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' &&
            return 0
        sleep 1
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

# The settings file with the modules' enable code and the key field's default, as the module
# simulator expects them.
write_wireless_settings() {
    cat >"$XDG_CONFIG_HOME/veltrix-terminal/veltrix-terminal.conf" <<'CONF'
[wireless]
enable_code=5A A5 C3 3C 01 02 03 04
default_security_key=00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF
CONF
}

# A session bus and the AT-SPI registry of the test's own, and the program's accessibility on:
# what a screen reader reads. Sets python to the interpreter that has the AT-SPI client.
start_accessibility_bus() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    # Debian's own interpreter, which has the AT-SPI client (another python3 may come first on
    # PATH).
    python=/usr/bin/python3
    "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        fail "no AT-SPI client for Python (python3-gi, gir1.2-atspi-2.0): run scripts/install-deps.sh"
    for tool in dbus-daemon dbus-send "$launcher"; do
        command -v "$tool" >/dev/null ||
            fail "$tool is missing (dbus-daemon, dbus-bin, at-spi2-core): run scripts/install-deps.sh"
    done
    dbus-daemon --session --nofork --print-address=4 4>"$work/bus" >"$work/dbus.log" 2>&1 &
    pids+=($!)
    wait_for 10 test -s "$work/bus" || fail "no session bus: $(cat "$work/dbus.log")"
    export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
    "$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
    pids+=($!)
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || fail "no accessibility bus: $(cat "$work/launcher.log")"
    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Starts the program ($1); sets app (its process) and win (its main window, moved to 0,0).
start_program() {
    "$1" >"$work/app.log" 2>&1 &
    app=$!
    pids+=($app)
    # The sanitizer build starts several times slower, and a loaded 2-core machine slower still.
    wait_for 90 xdotool search --name '^Veltrix  Inc\. - $' ||
        fail "no main window (program log: $(tail -5 "$work/app.log"))"
    win=$(xdotool search --name '^Veltrix  Inc\. - $' | head -1)
    xdotool windowmove "$win" 0 0
    xdotool windowfocus --sync "$win"
    sleep 0.5
}

click() {  # x y [button]
    xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"
    sleep 0.2
}

# Focuses the window whose caption is exactly $1 (waiting for it); fails with $2.
focus_window() {
    wait_for 10 xdotool search --name "^$1\$" || fail "$2"
    xdotool windowfocus --sync "$(xdotool search --name "^$1\$" | head -1)"
}

# Connection -> Serial Configuration: Tab to the port list, End picks the last port (the highest
# number, $1), Enter presses the default button Connect, Enter closes the success message.
connect_to_last_port() {
    click 448 $((26 + menu))
    focus_window "Serial Configuration" "no Serial Configuration dialog"
    xdotool key Tab Tab End Return
    focus_window "COM $1" "no connection message"
    import -window root "$shots/$(basename "$0" .sh)-connected.png"
    xdotool key Return
    wait_for 10 sh -c "! xdotool search --name '^COM $1\$'" || fail "the message stayed"
    xdotool windowfocus --sync "$win"
}

read_pane() {  # y of the pane's middle
    click 304 "$1"
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null || true
}

expect_pane() {  # y, text, what
    local got=""
    for _ in $(seq 30); do
        got=$(read_pane "$1"; echo x)
        got=${got%x}
        [ "$got" = "$2" ] && return 0
        sleep 0.3
    done
    fail "$3: the pane shows '${got:0:200}' (${#got} characters; expected ${#2})"
}

clear_pane() {  # y; the pane's own context menu, whose third item is Clear
    click 304 "$1" 3
    xdotool key Down Down Down Return
    sleep 0.2
}

# Escape in the main window ends the program, with status 0.
end_with_escape() {
    xdotool windowfocus --sync "$win"
    click 304 "$rx_y"
    xdotool key Escape
    wait_for 10 sh -c "! kill -0 $app" || fail "Escape did not end the program"
    wait "$app" || fail "the program ended with status $?"
}

# The Wireless UART window's fields (window id in $wireless), read through the clipboard.
read_field() {  # x y: the text of a read-only field
    xdotool mousemove --window "$wireless" "$1" "$2" click 1
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null || true
}
expect_field() {  # x y text what
    local got=""
    for _ in $(seq 20); do
        got=$(read_field "$1" "$2"; echo x)
        got=${got%x}
        [ "$got" = "$3" ] && return 0
        sleep 0.3
    done
    fail "$4: the field shows '$got', expected '$3'"
}
