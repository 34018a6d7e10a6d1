#!/usr/bin/env bash
# The Debian package as a user gets it: packed by CPack from this build (nothing is rebuilt),
# unpacked with dpkg -x into a root of its own and checked there: its name and dependencies (the
# libraries' packages and the fonts, each present on this machine), exactly the files it should
# hold, the validators of the menu entry and of the AppStream metainfo, the icons and man pages,
# and the installed programs: --version and --help without a display, the program offscreen
# ending on its own, and the menu entry's command on an X server, whose window carries the icon
# at every size and the class the menu entry names.
#   deb.sh <cpack> <build folder> <version> <application id>
source "$(dirname "$0")/../e2e/common.bash"
cpack=$1
build=$2
version=$3
id=$4
sizes=(16 22 24 32 48 64 128 256)
root=$work/root

# --- the package ---------------------------------------------------------------------------
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(tail -20 "$work/cpack.log")"
deb=$work/pack/veltrix-terminal_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/pack")"
[ "$(dpkg-deb -f "$deb" Package)" = veltrix-terminal ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 'libstdc\+\+6' 'libqt6core6(t64)?' 'libqt6gui6(t64)?' 'libqt6widgets6(t64)?' \
    'libqt6charts6(t64)?' fonts-nanum fonts-liberation qt6-translations-l10n; do
    [[ ", $depends," =~ ,\ $needed[\ ,] ]] || fail "Depends lacks $needed: $depends"
done

# True when one alternative of a dependency ("name" or "name (op version)") is installed here.
installed() {
    local name=${1%% *} state
    state=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$name" 2>/dev/null) || return 1
    [[ $state == "installed "* ]] || return 1
    if [[ $1 =~ \((.+)\ (.+)\) ]]; then
        dpkg --compare-versions "${state#installed }" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
}
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
    ok=
    IFS='|' read -ra alternatives <<<"$clause"
    for alternative in "${alternatives[@]}"; do
        alternative=$(echo "$alternative" | xargs)
        installed "$alternative" && ok=1
    done
    [ -n "$ok" ] || fail "dependency not met on this machine: $clause"
done

# --- the files -----------------------------------------------------------------------------
dpkg -x "$deb" "$root" || fail "dpkg -x"
expected=(usr/bin/veltrix-terminal usr/bin/veltrix-module-sim
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    usr/share/man/man1/veltrix-terminal.1.gz usr/share/man/man1/veltrix-module-sim.1.gz
    usr/share/doc/veltrix-terminal/copyright
    "usr/share/icons/hicolor/scalable/apps/$id.svg")
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
[ "$got" = "$want" ] || fail "the package's files differ: $(diff <(echo "$want") <(echo "$got"))"
for program in veltrix-terminal veltrix-module-sim; do
    file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

# The licence: Debian's machine-readable copyright file carries LICENSE's holder and terms word
# for word (indented, an empty line as " ."), and the metainfo names the same licence.
copyright=$root/usr/share/doc/veltrix-terminal/copyright
licence=$(dirname "$0")/../../LICENSE
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's format: $(head -3 "$copyright")"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$licence")" "$copyright" ||
    fail "the copyright file's holder: $(grep '^Copyright' "$copyright")"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat (MIT) licence"
terms=$(sed -n '/^License: /,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')
[ "$terms" = "$(sed -n '/^Permission/,$p' "$licence")" ] ||
    fail "the copyright file's terms differ from LICENSE: $(diff <(echo "$terms") <(sed -n '/^Permission/,$p' "$licence"))"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names no MIT project licence"

entry=$root/usr/share/applications/$id.desktop
desktop-file-validate "$entry" >"$work/entry.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/entry.log")"
[ ! -s "$work/entry.log" ] || fail "desktop-file-validate remarks: $(cat "$work/entry.log")"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml" \
    >"$work/metainfo.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/metainfo.log")"
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/tree.log")"
grep -qx "Icon=$id" "$entry" || fail "the menu entry's icon is not $id"
command=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root/usr/bin/${command%% *}" ] || fail "the menu entry runs '$command', which is not installed"

for size in "${sizes[@]}"; do
    picture=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ "$(identify -format '%m %wx%h' "$picture")" = "PNG ${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(identify -format '%m %wx%h' "$picture")"
done
# The scalable icon is the same picture as the largest drawn one.
rsvg-convert -w 256 -h 256 "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" -o "$work/svg.png" ||
    fail "the scalable icon does not render"
# compare's status is 1 for any difference at all; the figure is what counts.
difference=$(compare -metric RMSE "$work/svg.png" \
    "$root/usr/share/icons/hicolor/256x256/apps/$id.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
awk -v d="$difference" 'BEGIN { exit !(d < 0.02) }' || fail "the SVG and PNG icons differ ($difference)"

for page in veltrix-terminal veltrix-module-sim; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
        >"$work/$page.txt" 2>"$work/$page.warnings" || fail "man $page"
    [ ! -s "$work/$page.warnings" ] || fail "man $page: $(cat "$work/$page.warnings")"
    grep -q "^NAME" "$work/$page.txt" || fail "man $page has no NAME section"
done
for pin in "rfc2217://lab-pi:3333" "tcp://lab-pi:2000"; do
    grep -q -- "ln -s $pin " "$work/veltrix-terminal.txt" || fail "man veltrix-terminal shows no $pin pin"
done

# --- the installed programs ----------------------------------------------------------------
terminal=$root/usr/bin/veltrix-terminal
# In the design's language whatever the test's locale; the Korean help once below.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL=C.UTF-8)
[ "$("${no_display[@]}" "$terminal" --version)" = "veltrix-terminal $version" ] ||
    fail "--version: $("${no_display[@]}" "$terminal" --version 2>&1)"
"${no_display[@]}" "$terminal" --help >"$work/help.txt" 2>&1 || fail "--help failed"
grep -q -- "--quit-after <ms>" "$work/help.txt" || fail "--help: $(cat "$work/help.txt")"
"${no_display[@]}" timeout 10 "$terminal" --help-all >"$work/help-all.txt" 2>&1 ||
    fail "--help-all ended with status $?: $(tail -5 "$work/help-all.txt")"
grep -q -- "--platform <platformName\[:options\]>" "$work/help-all.txt" ||
    fail "--help-all lists no Qt option: $(cat "$work/help-all.txt")"
# The help follows the interface's language, Qt's words in it too; a language the program does
# not have gets English.
"${no_display[@]}" LC_ALL=ko_KR.UTF-8 "$terminal" --help >"$work/help-ko.txt" 2>&1 ||
    fail "--help in Korean failed"
grep -q "밀리초" "$work/help-ko.txt" && grep -q "^사용 방법: " "$work/help-ko.txt" ||
    fail "--help in Korean: $(cat "$work/help-ko.txt")"
"${no_display[@]}" LC_ALL=de_DE.UTF-8 "$terminal" --bogus 2>"$work/bad-de.err" >/dev/null || true
grep -q "^Try 'veltrix-terminal --help'.$" "$work/bad-de.err" ||
    fail "--bogus in German said: $(cat "$work/bad-de.err")"
# Every mistake on the command line is told before anything needs a display.
for bad in --bogus -bogus "--quit-after soon" extra "-platform"; do
    status=0
    "${no_display[@]}" timeout 10 "$terminal" $bad >"$work/bad.out" 2>"$work/bad.err" || status=$?
    [ "$status" = 2 ] || fail "'$bad' without a display: status $status: $(cat "$work/bad.err")"
    grep -q "^veltrix-terminal: .\+" "$work/bad.err" && grep -q "^Try 'veltrix-terminal --help'.$" "$work/bad.err" ||
        fail "'$bad' without a display said: $(cat "$work/bad.err")"
done
"$root/usr/bin/veltrix-module-sim" --help >"$work/sim-help.txt" || fail "module-sim --help failed"
grep -q -- "--port N" "$work/sim-help.txt" || fail "module-sim --help: $(cat "$work/sim-help.txt")"
grep -q "^usage: veltrix-module-sim " "$work/sim-help.txt" ||
    fail "module-sim --help does not give its installed name: $(head -3 "$work/sim-help.txt")"
[ "$("$root/usr/bin/veltrix-module-sim" --version)" = "veltrix-module-sim $version" ] ||
    fail "module-sim --version: $("$root/usr/bin/veltrix-module-sim" --version 2>&1)"
status=0
"$root/usr/bin/veltrix-module-sim" --bogus >/dev/null 2>"$work/sim-bad.err" || status=$?
[ "$status" = 2 ] && grep -q "^veltrix-module-sim: bad argument '--bogus'$" "$work/sim-bad.err" ||
    fail "module-sim --bogus: status $status: $(cat "$work/sim-bad.err")"

start_display
started=$SECONDS
QT_QPA_PLATFORM=offscreen timeout 60 "$terminal" --quit-after 1000 >"$work/offscreen.log" 2>&1 ||
    fail "offscreen run ended with status $?: $(cat "$work/offscreen.log")"
[ $((SECONDS - started)) -ge 1 ] || fail "the offscreen run ended before its time"

# The menu entry's command, as the desktop runs it, with the installed programs on the path.
# It closes itself only late, so that a slow machine has shown it first; Escape ends it here.
PATH="$root/usr/bin:$PATH" $command --quit-after 60000 >"$work/app.log" 2>&1 &
app=$!
pids+=($app)
wait_for 30 xdotool search --name '^Veltrix  Inc\. - $' || fail "no main window from the menu entry"
win=$(xdotool search --name '^Veltrix  Inc\. - $' | head -1)
class=$(xprop -id "$win" WM_CLASS)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ $class == *"\"$wm_class\""* ]] || fail "the window's class is $class, the menu entry names $wm_class"
icons=$(xprop -len 1000000 -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9 x\n' |
    awk '{ print $1 }' | sort -n | xargs)
[ "$icons" = "${sizes[*]}" ] || fail "the window's icon comes in sizes '$icons', not '${sizes[*]}'"
xdotool windowmove "$win" 0 0
xdotool windowfocus --sync "$win"
end_with_escape
echo "PASS ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
