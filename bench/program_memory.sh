#!/usr/bin/env bash
# The real program under Xvfb, connected to a pseudo-terminal whose other end is fed N MiB of
# random bytes as fast as the line takes them (the hex view, no line-feed byte): its resident
# memory before the data and at its peak (VmHWM), the time until it has shown everything, and its
# RX pane read back through the clipboard against the tail of the stream that the pane's limit
# rule leaves. With "wrap", the RX pane wraps its lines ("Wrap lines" on in the settings file).
# Also the program's CPU, thread by thread, in the 3 s after the feeder wrote its last byte.
#   bench/program_memory.sh build/veltrix-terminal [MiB, default 16] [wrap]
# Target: peak resident memory at most 60 MiB for 16 MiB of hex.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
mib=${2:-16}
wrap=${3:-}
source "$here/../tests/e2e/common.bash"

start_display
if [ "$wrap" = wrap ]; then
    printf '[panes]\nrx_wrap_lines=true\n' >"$XDG_CONFIG_HOME/veltrix-terminal/veltrix-terminal.conf"
fi
head -c $((mib * 1024 * 1024)) /dev/urandom >"$work/data"
# The far end: a pseudo-terminal of its own, pinned as COM255, written from a plain loop.
python3 - "$XDG_CONFIG_HOME/veltrix-terminal/ports/COM255" "$work" <<'EOF' &
import os, sys, time, tty
link, work = sys.argv[1:3]
master, slave = os.openpty()
tty.setraw(slave)
os.symlink(os.ttyname(slave), link)
open(f"{work}/ready", "w").close()
while not os.path.exists(f"{work}/go"):
    time.sleep(0.01)
view = memoryview(open(f"{work}/data", "rb").read())
while view:
    view = view[os.write(master, view[:65536]):]
open(f"{work}/written", "w").close()
while not os.path.exists(f"{work}/stop"):
    time.sleep(0.1)
EOF
pids+=($!)
wait_for 10 test -e "$work/ready" || fail "the feeder did not start"

start_program "$exe"
connect_to_last_port 255
rss_before=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")

cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }
# What the program does once the data has stopped: it should be idle a frame after the last byte.
python3 "$here/support/thread_cpu.py" "$app" 3 "$work/written" >"$work/idle" &
sampler=$!
start=$(date +%s%N)
touch "$work/go"
wait_for 120 test -e "$work/written" || fail "the line was not drained"
# Shown everything: the program's CPU time stands still for a quarter of a second.
last=$(cpu)
idle_since=$(date +%s%N)
while :; do
    sleep 0.05
    now=$(cpu)
    if [ "$now" != "$last" ]; then
        last=$now
        idle_since=$(date +%s%N)
    elif [ $(($(date +%s%N) - idle_since)) -ge 250000000 ]; then
        break
    fi
done
peak=$(awk '/VmHWM/ {print $2}' "/proc/$app/status")
wait "$sampler" || true
seconds=$(echo "scale=3; ($idle_since - $start) / 1000000000" | bc)

# The pane against the stream: bytes after the pane's last emptying, "%02X " each.
python3 - "$work/data" >"$work/expected" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
limit, length, first = 10 * 1024 * 1024, 0, 0
for i in range(len(data)):
    if length > limit:
        length, first = 0, i
    length += 3
sys.stdout.write("".join(f"{b:02X} " for b in data[first:]))
EOF
click 304 "$rx_y"
xdotool key ctrl+a ctrl+c
want=$(stat -c %s "$work/expected")
for _ in $(seq 50); do
    xclip -o -selection clipboard >"$work/pane" 2>/dev/null || true
    [ "$(stat -c %s "$work/pane")" -ge "$want" ] && break
    sleep 0.2
done
if cmp -s "$work/pane" "$work/expected"; then pane="equal to"; else pane="NOT EQUAL to"; fi

printf '%d MiB of hex%s: resident %.1f MiB before the data, peak %.1f MiB (target <= 60); shown ' \
    "$mib" "${wrap:+ (wrapped)}" "$(echo "$rss_before / 1024" | bc -l)" "$(echo "$peak / 1024" | bc -l)"
printf 'after %s s (%.1f MiB/s); the RX pane (%s characters) is %s the tail of the stream\n' \
    "$seconds" "$(echo "$mib / $seconds" | bc -l)" "$(stat -c %s "$work/pane")" "$pane"
printf 'after the line was drained: %s\n' "$(cat "$work/idle")"
# The program ends before the far end goes away, which it would report as a lost link.
end_with_escape
touch "$work/stop"
