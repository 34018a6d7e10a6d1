#!/usr/bin/env bash
# End to end with a window manager (openbox) on the test's X server: the captions the window
# manager shows are the program's own. The disconnect message has an empty caption, which Qt
# would fill with the program's name; the connection messages carry "COM n"; the main window
# keeps its caption.
#   captions.sh <veltrix-terminal> <module-sim>
source "$(dirname "$0")/common.bash"
exe=$1
sim=$2

start_display
start_window_manager
"$sim" --port 201 >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q COM201 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"

start_program "$exe"
[ "$(xdotool getwindowname "$win")" = "Veltrix  Inc. - " ] || fail "main window caption"
connect_to_last_port 201

# The program's visible windows, one id a line.
windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort; }
# A text property as xprop prints it, without its name: "" when it is empty, the text in quotes
# otherwise.
property() { xprop -id "$1" "$2" | sed -n 's/^[^=]*= *\(.*\)$/\1/p' | sed 's/^$/""/'; }

before=$(windows)
click 448 $((26 + menu))  # Disconnect
wait_for 10 sh -c "[ \"\$(xdotool search --onlyvisible --pid $app | sort)\" != \"$before\" ]" ||
    fail "no message after Disconnect"
# The message is the new window that belongs to the main window (native child windows of the
# main window may show up in the list too).
box=""
for w in $(comm -13 <(echo "$before") <(windows)); do
    xprop -id "$w" WM_TRANSIENT_FOR | grep -q "window id" && box=$w && break
done
[ -n "$box" ] || fail "the message window was not found"
import -window root "$shots/captions-disconnect.png"
name=$(property "$box" WM_NAME)
net_name=$(property "$box" _NET_WM_NAME)
[ "$name" = '""' ] || fail "the disconnect message is named $name"
[ "$net_name" = '""' ] || fail "the disconnect message is named $net_name (_NET_WM_NAME)"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --pid $app | grep -qx $box" ||
    fail "the disconnect message stayed"

end_with_escape
echo "PASS (screenshots in $shots)"
