#!/usr/bin/env bash
# End to end: one module configured from another's profile, as a new user does it. Module
# simulators A and B (the same values to begin with) and C; the real program with the
# accessibility bus on; profile_check.py gives A values of its own through the Wireless UART window, READ-ALL,
# saves a profile through Qt's file dialog, switches the connection to B, loads the profile,
# Write All and Verify and compares the simulators' register dumps - with the mouse on the Tools
# menu, then each Module Profile item over the bus; then, in a Wireless UART window opened afresh,
# loads the profile saved without the key and checks that Write All leaves B's key as it is; then
# it stops a Write All to module C, which answers late, so that a Write All runs long enough to be
# stopped.
#   profiles.sh <veltrix-terminal> <module-sim>
source "$(dirname "$0")/common.bash"
exe=$1
sim=$2
here=$(dirname "$0")

start_display
start_accessibility_bus
# The file dialogs start in the home folder, where the user types the profile's name.
export HOME=$work/home
mkdir -p "$HOME"
write_wireless_settings
"$sim" --port 205 --log >"$work/sim-a.log" 2>&1 &
sim_a=$!
pids+=($sim_a)
"$sim" --port 206 --log >"$work/sim-b.log" 2>&1 &
sim_b=$!
pids+=($sim_b)
"$sim" --port 207 --log --delay 250 >"$work/sim-c.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q COM205 "$work/sim-a.log" || fail "module-sim A did not start: $(cat "$work/sim-a.log")"
wait_for 20 grep -q COM206 "$work/sim-b.log" || fail "module-sim B did not start: $(cat "$work/sim-b.log")"
wait_for 20 grep -q COM207 "$work/sim-c.log" || fail "module-sim C did not start: $(cat "$work/sim-c.log")"
start_program "$exe"
timeout 90 "$python" "$here/profile_check.py" 205 "$sim_a" "$work/sim-a.log" \
    206 "$sim_b" "$work/sim-b.log" 207 "$work/sim-c.log" "$shots" ||
    fail "module profiles (program log: $(tail -5 "$work/app.log"); module B: $(grep -v '^module-sim: \(frame\|answer\)' "$work/sim-b.log" | tail -3))"
end_with_escape
! grep -q "Cannot create accessible" "$work/app.log" ||
    fail "the bridge lost objects: $(grep -m3 "Cannot create accessible" "$work/app.log")"
# The key goes to the module and to the file, nowhere else the program writes.
! grep -q "F0 E1 D2 C3\|F0E1D2C3" "$work/app.log" || fail "the key is in the program's output"
echo "PASS (screenshots in $shots)"
