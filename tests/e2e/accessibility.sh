#!/usr/bin/env bash
# End to end over the desktop accessibility bus (AT-SPI), as a screen reader sees the program: a
# session bus and the AT-SPI registry of the test's own, the real program with accessibility on
# beside the module simulator, and a11y_check.py reading and driving every window over the bus.
#   accessibility.sh <veltrix-terminal> <module-sim> [LOCALE:CHECK ...]
# Each LOCALE:CHECK starts the program once more in that locale (LANG) beside a fresh simulator
# and checks it as a11y_check.py's CHECK says (design or en); the default is C.UTF-8:design.
source "$(dirname "$0")/common.bash"
exe=$1
sim=$2
shift 2
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(C.UTF-8:design)
here=$(dirname "$0")
launcher=/usr/libexec/at-spi-bus-launcher

# Debian's own interpreter, which has the AT-SPI client (another python3 may come first on PATH).
python=/usr/bin/python3
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    fail "no AT-SPI client for Python (python3-gi, gir1.2-atspi-2.0): run scripts/install-deps.sh"
for tool in dbus-daemon dbus-send "$launcher"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (dbus-daemon, dbus-bin, at-spi2-core): run scripts/install-deps.sh"
done

start_display
dbus-daemon --session --nofork --print-address=4 4>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
wait_for 10 test -s "$work/bus" || fail "no session bus: $(cat "$work/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress || fail "no accessibility bus: $(cat "$work/launcher.log")"

# The highest port is no serial device: the check's failed connection.
ln -s /dev/null "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM250"
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
for run in "${runs[@]}"; do
    export LANG=${run%%:*}
    # A module that has not yet been sent its enable code, as the check expects.
    "$sim" --port 203 --log >"$work/sim.log" 2>&1 &
    sim_pid=$!
    pids+=($sim_pid)
    wait_for 20 grep -q COM203 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"
    start_program "$exe"
    timeout 60 "$python" "$here/a11y_check.py" 203 "$work/sim.log" "${run#*:}" ||
        fail "over the accessibility bus, LANG=$LANG (program log: $(tail -5 "$work/app.log"))"
    end_with_escape
    # Qt says so when a reader asks for an object the program has let go of.
    ! grep -q "Cannot create accessible" "$work/app.log" ||
        fail "the bridge lost objects, LANG=$LANG: $(grep -m3 "Cannot create accessible" "$work/app.log")"
    kill "$sim_pid"
    wait "$sim_pid" 2>/dev/null || true
done
echo "PASS"
