#!/usr/bin/env bash
# End to end over the desktop accessibility bus (AT-SPI), as a screen reader sees the program: a
# session bus and the AT-SPI registry of the test's own, the real program with accessibility on
# beside the module simulator, and a11y_check.py reading and driving every window over the bus.
#   accessibility.sh <veltrix-terminal> <module-sim> [LOCALE:CHECK ...]
# Each LOCALE:CHECK starts the program once more in that locale (LANG) beside a fresh simulator
# and checks it as a11y_check.py's CHECK says (design or en); the default is C.UTF-8:design. The
# first run's program then connects to a server that never answers (network_wait_check.py), and
# keeps its connection to the simulator through the simulator's death and restart
# (reconnect_check.py).
source "$(dirname "$0")/common.bash"
exe=$1
sim=$2
shift 2
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(C.UTF-8:design)
here=$(dirname "$0")

start_display
start_accessibility_bus

# The highest port is no serial device: the check's failed connection.
ln -s /dev/null "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM250"
# A server that takes connections and never says a word: the first run's program connects to it
# once its check is done (network_wait_check.py), as the highest port then.
setpriv --pdeathsig KILL /usr/bin/python3 -c '
import socket
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(4)
print(server.getsockname()[1], flush=True)
held = []
while True:
    held.append(server.accept()[0])
' >"$work/silent.port" 2>&1 &
pids+=($!)
wait_for 10 test -s "$work/silent.port" || fail "the silent server did not start"
waits_checked=""
for run in "${runs[@]}"; do
    export LANG=${run%%:*}
    # The locale compiled as a user's machine has it, in the test's own folder (half a second):
    # the C library's own words in a box (a system error's reason) are then in its language.
    if [ "${LANG#C}" = "$LANG" ] && mkdir -p "$work/locale" &&
        localedef -i "${LANG%%.*}" -f UTF-8 "$work/locale/$LANG" 2>/dev/null; then
        export LOCPATH=$work/locale
    fi
    # A module that has not yet been sent its enable code, as the check expects.
    "$sim" --port 203 --log >"$work/sim.log" 2>&1 &
    sim_pid=$!
    pids+=($sim_pid)
    wait_for 20 grep -q COM203 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"
    start_program "$exe"
    timeout 60 "$python" "$here/a11y_check.py" 203 "$work/sim.log" "${run#*:}" ||
        fail "over the accessibility bus, LANG=$LANG (program log: $(tail -5 "$work/app.log"))"
    if [ -z "$waits_checked" ]; then
        ln -s "rfc2217://127.0.0.1:$(head -1 "$work/silent.port")" \
            "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM251"
        timeout 60 "$python" "$here/network_wait_check.py" 251 ||
            fail "a connect to a silent server, LANG=$LANG (program log: $(tail -5 "$work/app.log"))"
        rm "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM251"
        # In the design's texts (C), which the check reads.
        if [ "${LANG#C}" != "$LANG" ]; then
            timeout 90 "$python" "$here/reconnect_check.py" 203 "$sim" "$sim_pid" "$work" ||
                fail "the simulator killed and started again (program log: $(tail -5 "$work/app.log"))"
        fi
        waits_checked=1
    fi
    end_with_escape
    # Qt says so when a reader asks for an object the program has let go of.
    ! grep -q "Cannot create accessible" "$work/app.log" ||
        fail "the bridge lost objects, LANG=$LANG: $(grep -m3 "Cannot create accessible" "$work/app.log")"
    kill "$sim_pid" 2>/dev/null || true  # the reconnect check has killed the first one
    wait "$sim_pid" 2>/dev/null || true
done
echo "PASS"
