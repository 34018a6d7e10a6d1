#!/usr/bin/env bash
# Every window and a box of each kind in English, on a virtual display against the module
# simulator, for looking at: an English text must fit the design's controls (shorten the
# translation, never resize a control). The README's English picture is failed-connection.png,
# the main window with the box of a failed connection over it (doc/screenshots/english.png).
# VELTRIX_SHOT_LOCALE=ko_KR.UTF-8 draws the same in Korean (the locale compiled for the run, so
# that the C library's reasons are Korean too), for checking that the Korean reads well.
#   bash scripts/screenshots-english.sh [<out-dir> [<veltrix-terminal> <module-sim>]]
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tests/e2e/common.bash"
out=${1:-$here/build/screenshots-en}
exe=${2:-$here/build/veltrix-terminal}
sim=${3:-$here/build/tools/module-sim}
mkdir -p "$out"

start_display
ln -s /dev/null "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM250"
"$sim" --port 200 --log >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q COM200 "$work/sim.log" || fail "module-sim did not start: $(cat "$work/sim.log")"
export LANG=${VELTRIX_SHOT_LOCALE:-en_US.UTF-8}
if [ "${LANG#C}" = "$LANG" ] && mkdir -p "$work/locale" &&
    localedef -i "${LANG%%.*}" -f UTF-8 "$work/locale/$LANG" 2>/dev/null; then
    export LOCPATH=$work/locale
fi
start_program "$exe"

shot() {  # name [window]: the window (default: the whole screen) as out/name.png
    sleep 0.4
    import -window "${2:-root}" "$out/$1.png"
    echo "screenshots: $out/$1.png"
}
# The box captioned $1 on the screen, then closed with Enter.
box_shot() {
    focus_window "$1" "no box '$1'"
    shot "$2"
    xdotool key Return
    wait_for 10 sh -c "! xdotool search --name '^$1\$'" || fail "the box '$1' stayed"
    xdotool windowfocus --sync "$win"
}

shot main "$win"
# Connection to /dev/null (the last port) fails with its reason.
click 448 $((26 + menu))
focus_window "Serial Configuration" "no Serial Configuration dialog"
shot settings "$(xdotool search --name '^Serial Configuration$' | head -1)"
xdotool key Tab Tab End Return
focus_window "COM 250" "no box for the failed connection"
eval "$(xdotool getwindowgeometry --shell "$win")"
sleep 0.4
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/failed-connection.png"
box_shot "COM 250" failed-box
# Then to the simulator, the port before it.
click 448 $((26 + menu))
focus_window "Serial Configuration" "no Serial Configuration dialog"
xdotool key Tab Tab End Up Return
box_shot "COM 200" connected-box
click 261 "$edit_y"
xdotool type "48 65 6C 6C 6F"
click 549 "$edit_y"
sleep 0.5
shot main-connected "$win"

# Multi-Data, then Insert: TX DATA.
click 349 342
click 549 576
focus_window "TX DATA" "Insert opened no TX DATA"
shot tx-data "$(xdotool search --name '^TX DATA$' | head -1)"
xdotool key Escape
xdotool windowfocus --sync "$win"
click 349 342

# Veltrix info... > About...
click 146 8
click 170 30
focus_window "Veltrix Terminal" "no About box"
shot about "$(xdotool search --name '^Veltrix Terminal$' | head -1)"
xdotool key Return
xdotool windowfocus --sync "$win"

# Tools > Wireless UART; a READ before the module has its enable code goes unanswered.
click 55 8
click 90 30
focus_window ":: Wireless UART ::" "Tools > Wireless UART opened nothing"
wireless=$(xdotool search --name '^:: Wireless UART ::$' | head -1)
xdotool windowmove "$wireless" 0 0
shot wireless "$wireless"
xdotool mousemove --window "$wireless" 319 63 click 1
box_shot Error no-answer-box
xdotool windowfocus --sync "$wireless"
xdotool key Escape
xdotool windowfocus --sync "$win"

# Disconnect: the box without a caption.
click 448 $((26 + menu))
sleep 1
shot disconnected-box
xdotool key Return
end_with_escape
