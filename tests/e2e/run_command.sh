#!/usr/bin/env bash
# The program started without a display, or with one that is not there: one line saying so and
# how to use one, status 1; its --version and a mistyped option answer without one as before. Then scripts/run.sh as a
# newcomer runs it, in a copy of the tree whose build steps are recorded
# instead of run (the programs under test stand in for what they would build): without a display
# it stops at once, before installing or building anything; with one it builds only the terminal
# and the simulator, leaves a pin of the user's on COM200 (and a file on COM201) as they are,
# serves the simulator on the first free number, says which, and takes only its own pin away;
# without a runtime folder it gives the terminal a private one of its own, so Qt does not warn,
# and removes it afterwards.
#   run_command.sh <veltrix-terminal> <module-sim>
source "$(dirname "$0")/common.bash"
terminal=$1
sim=$2
run=$(cd "$(dirname "$0")/../../scripts" && pwd)/run.sh
tree=$work/tree
calls=$work/calls
mkdir -p "$tree/scripts" "$tree/build/tools" "$work/bin"
cp "$run" "$tree/scripts/run.sh"
printf '#!/usr/bin/env bash\necho install-deps >>%q\n' "$calls" >"$tree/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\necho "cmake $*" >>%q\n' "$calls" >"$work/bin/cmake"
ln -s "$sim" "$tree/build/tools/module-sim"
# The terminal as run.sh starts it, noting the simulator's pin while the window is up.
cat >"$tree/build/veltrix-terminal" <<TEXT
#!/usr/bin/env bash
echo "terminal \$(readlink "\$XDG_CONFIG_HOME/veltrix-terminal/ports/COM202")" >>"$calls"
echo "runtime \$XDG_RUNTIME_DIR \$(stat -c '%a %u' "\$XDG_RUNTIME_DIR")" >>"$calls"
exec "$terminal" --quit-after 500
TEXT
chmod +x "$work/bin/cmake" "$tree/build/veltrix-terminal"
export PATH=$work/bin:$PATH

# --- no display: told at once, nothing installed or built -----------------------------------
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 bash "$tree/scripts/run.sh" >"$work/out" 2>"$work/err" ||
    status=$?
[ "$status" = 1 ] || fail "without a display run.sh ended with $status: $(cat "$work/err")"
grep -q 'xvfb-run -a' "$work/err" || fail "without a display run.sh said: $(cat "$work/err")"
[ ! -e "$calls" ] || fail "without a display run.sh went on to: $(cat "$calls")"

# --- the program itself without a display: one line and status 1, not Qt's abort -----------
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "XDG_CONFIG_HOME=$work/alone")
status=0
"${no_display[@]}" timeout 20 "$terminal" --quit-after 5 >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "without a display the program ended with $status: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 1 ] && [ ! -s "$work/out" ] &&
    grep -q "^veltrix-terminal: no display was found .*QT_QPA_PLATFORM=offscreen.*xvfb-run -a " \
        "$work/err" || fail "without a display the program said: $(cat "$work/out" "$work/err")"
# A display named that is not there (an X server gone, a stale DISPLAY): the same one line.
gone=9000
while [ -e "/tmp/.X11-unix/X$gone" ]; do gone=$((gone + 1)); done
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "XDG_CONFIG_HOME=$work/alone" DISPLAY=":$gone" \
    timeout 20 "$terminal" --quit-after 5 >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "on a display that is not there the program ended with $status: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 1 ] &&
    grep -q "^veltrix-terminal: the display cannot be opened (DISPLAY=:$gone); .*QT_QPA_PLATFORM=offscreen.*xvfb-run -a " \
        "$work/err" || fail "on a display that is not there the program said: $(cat "$work/out" "$work/err")"
# What needs no display answers as before, and a platform named is Qt's to use.
[ "$("${no_display[@]}" "$terminal" --version)" = "veltrix-terminal $("$terminal" --version |
    cut -d' ' -f2)" ] || fail "--version without a display"
status=0
"${no_display[@]}" "$terminal" --quit-after soon >/dev/null 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "a mistyped option without a display: $status: $(cat "$work/err")"
"${no_display[@]}" timeout 60 "$terminal" -platform offscreen --quit-after 5 >"$work/out" 2>&1 ||
    fail "-platform offscreen without a display ended with $?: $(cat "$work/out")"
"${no_display[@]}" QT_QPA_PLATFORM=offscreen timeout 60 "$terminal" --quit-after 5 >"$work/out" 2>&1 ||
    fail "QT_QPA_PLATFORM=offscreen without a display ended with $?: $(cat "$work/out")"

# --- a display, COM200 pinned by the user and COM201 a file ---------------------------------
start_display
ports=$XDG_CONFIG_HOME/veltrix-terminal/ports
ln -s /dev/ttyS0 "$ports/COM200"
: >"$ports/COM201"
env -u XDG_RUNTIME_DIR timeout 60 bash "$tree/scripts/run.sh" >"$work/out" 2>"$work/err" ||
    fail "run.sh ended with $?: $(cat "$work/out" "$work/err")"
! grep -q XDG_RUNTIME_DIR "$work/err" || fail "Qt warned of its runtime folder: $(cat "$work/err")"
runtime=$(sed -n 's/^runtime //p' "$calls")
[[ $runtime == /*" 700 $(id -u)" ]] || fail "the terminal's runtime folder: '$runtime'"
[ ! -e "${runtime%% *}" ] || fail "run.sh left its runtime folder ${runtime%% *} behind"
grep -qx "COM200 is taken in $ports (it stays as it is); the module simulator serves COM202." \
    "$work/out" || fail "run.sh did not say which number it took: $(cat "$work/out")"
grep -q "^module-sim: COM202 -> /dev/pts/" "$work/out" || fail "no simulator banner: $(cat "$work/out")"
grep -q "choose COM202 " "$work/out" || fail "run.sh names another port: $(cat "$work/out")"
want="install-deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG
cmake --build build -j$(nproc) --target veltrix-terminal module-sim"
[ "$(grep -v '^terminal \|^runtime ' "$calls")" = "$want" ] || fail "run.sh's build steps: $(cat "$calls")"
grep -q "^terminal /dev/pts/" "$calls" || fail "the terminal ran without the simulator's pin: $(cat "$calls")"
[ "$(readlink "$ports/COM200")" = /dev/ttyS0 ] || fail "the user's pin COM200 changed"
[ -f "$ports/COM201" ] || fail "the file COM201 is gone"
[ ! -e "$ports/COM202" ] && [ ! -L "$ports/COM202" ] || fail "the simulator's pin COM202 stayed"
echo PASS
