#!/usr/bin/env bash
# The real program meeting its first flood, as a user's window does: for every round a new
# program under Xvfb, connected like a user (Connection, the last port, Connect), set to the view
# and then fed N MiB through a fresh pseudo-terminal as fast as its line takes them, between two
# plain read() loops on a pseudo-terminal of the same kind (bench/pty_flood). The window's rate
# is taken to the moment its CPU time stands still after the last byte (bench/support/
# flood_watch.py) and set against the mean of the two plain reads of its round. Five views of the
# RX pane: 1 hex, 2 hex with line-feed byte 0A, 3 ASCII lines (64 characters and CR LF), 4 one
# ASCII line, 5 hex with "Wrap lines" on. In the last round of each view the RX pane is read back
# through the clipboard: its end must be the stream's end (a pane that stopped is not met).
#   bench/program_cold.sh build/veltrix-terminal [MiB, default 16] [rounds, default 5] [views, default 12345]
# The program runs in the C locale (the design's texts) unless BENCH_LANG names another
# (BENCH_LANG=en_US.UTF-8): the connection's box then needs no Korean font, a few MiB less.
# Targets: the window at >= 0.9 of the plain read in every view, its UI thread <= 50 % busy at
# the plain rate, peak resident memory <= 52 MiB (56 with wrap).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
mib=${2:-16}
rounds=${3:-5}
views=${4:-12345}
flood=$(dirname "$exe")/bench/pty_flood
[ -x "$flood" ] || flood=$(dirname "$exe")/pty_flood
[ -x "$flood" ] || { echo "no pty_flood beside $exe (build the benchmarks)" >&2; exit 1; }
source "$here/../tests/e2e/common.bash"
export LANG=${BENCH_LANG:-$LANG}
start_display
config=$XDG_CONFIG_HOME/veltrix-terminal
link=$config/ports/COM255

# What the far end sends in each view: random bytes, or lines without blanks (so that a pane read
# back and the stream compare with the white space taken out).
make_data() {  # view file
    case $1 in
    3) python3 - "$2" "$mib" <<'EOF' ;;
import string, sys
line = (string.ascii_letters + string.digits + "-_").encode() + b"\r\n"
size = int(sys.argv[2]) * 1024 * 1024
open(sys.argv[1], "wb").write((line * (size // len(line) + 1))[:size])
EOF
    4) python3 - "$2" "$mib" <<'EOF' ;;
import string, sys
text = (string.ascii_letters + string.digits).encode()
size = int(sys.argv[2]) * 1024 * 1024
open(sys.argv[1], "wb").write((text * (size // len(text) + 1))[:size])
EOF
    *) head -c $((mib * 1024 * 1024)) /dev/urandom >"$2" ;;
    esac
}

# The RX pane's view set as a user sets it: ASCII with its radio button, the line-feed byte typed
# into its field.
set_view() {  # view
    case $1 in
    2)
        click 590 $((92 - 20 + menu))
        xdotool key ctrl+a
        xdotool type 0A
        click 304 "$rx_y"
        ;;
    3 | 4) click 67 $((92 - 20 + menu)) ;;
    esac
}

# The end of the pane against the end of the stream, white space taken out.
pane_ends_with_stream() {  # view data pane
    python3 - "$@" <<'EOF'
import re, sys
view, data, pane = sys.argv[1], open(sys.argv[2], "rb").read()[-1000:], open(sys.argv[3], "rb").read()
if view in "125":
    want = "".join(f"{b:02X}" for b in data)
else:
    want = data.decode()
have = re.sub(r"\s", "", pane.decode(errors="replace"))
want = re.sub(r"\s", "", want)
sys.exit(0 if have.endswith(want[-1500:]) else 1)
EOF
}

# One round: prints "plain-before window-seconds ui-ms peak-KiB plain-after whole".
run_round() {  # view data check
    local before after figures whole=-
    before=$("$flood" plain "$2")
    rm -f "$work"/{ready,go,started,written,stop}
    "$flood" feed "$2" "$link" "$work" &
    local feeder=$!
    wait_for 10 test -e "$work/ready" || fail "the feeder did not start"
    start_program "$exe"
    connect_to_last_port 255
    set_view "$1"
    sleep 0.3
    python3 "$here/support/flood_watch.py" "$app" "$work" >"$work/figures" &
    local watcher=$!
    sleep 0.1
    touch "$work/go"
    wait "$watcher"
    figures=$(cat "$work/figures")
    if [ "$3" = check ]; then
        click 304 "$rx_y"
        xdotool key ctrl+a ctrl+c
        sleep 1
        xclip -o -selection clipboard >"$work/pane" 2>/dev/null || true
        if pane_ends_with_stream "$1" "$2" "$work/pane"; then whole=yes; else whole=NO; fi
    fi
    end_with_escape
    touch "$work/stop"
    wait "$feeder" || true
    after=$("$flood" plain "$2")
    echo "$before $figures $after $whole"
}

names=([1]="hex" [2]="hex, line feed 0A" [3]="ASCII lines" [4]="one ASCII line" [5]="hex, wrapped")
printf 'cold: a new program each round, %d MiB a run, %d rounds; medians\n' "$mib" "$rounds"
printf '%-20s %11s %11s %7s %9s %10s %6s %6s\n' view "plain MiB/s" "window" ratio "UI busy" \
    "at plain" "peak" whole
all_met=yes
for ((i = 0; i < ${#views}; i++)); do
    view=${views:i:1}
    make_data "$view" "$work/data"
    if [ "$view" = 5 ]; then
        printf '[panes]\nrx_wrap_lines=true\n' >"$config/veltrix-terminal.conf"
    else
        rm -f "$config/veltrix-terminal.conf"
    fi
    : >"$work/rounds"
    for ((round = 1; round <= rounds; round++)); do
        check=-
        [ "$round" = "$rounds" ] && check=check
        run_round "$view" "$work/data" "$check" >>"$work/rounds"
    done
    line=$(python3 - "$work/rounds" "$mib" "$view" "${names[$view]}" <<'EOF'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
mib, view, name = int(sys.argv[2]), sys.argv[3], sys.argv[4]
plains, rates, ratios, busy, at_plain, peaks = [], [], [], [], [], []
for before, seconds, ui_ms, peak, after, whole in rows:
    plain = (float(before) + float(after)) / 2
    rate = mib / float(seconds)
    plains.append(plain); rates.append(rate); ratios.append(rate / plain)
    busy.append(float(ui_ms) / 1000 / float(seconds))
    # How busy the UI thread would be if the window kept up with the line exactly.
    at_plain.append(float(ui_ms) / 1000 / (mib / plain))
    peaks.append(int(peak) / 1024)
whole = rows[-1][5]
med = statistics.median
bound = 56 if view == "5" else 52
met = med(ratios) >= 0.9 and med(at_plain) <= 0.5 and max(peaks) <= bound and whole == "yes"
print(f"{name:<20} {med(plains):11.1f} {med(rates):11.1f} {med(ratios):7.2f} "
      f"{100 * med(busy):8.0f}% {100 * med(at_plain):9.0f}% {max(peaks):6.1f} {whole:>6}",
      "met" if met else "NOT-met")
EOF
    )
    echo "$line"
    if [[ "$line" == *NOT-met ]]; then all_met=no; fi
done
printf 'targets: ratio >= 0.9, UI busy at the plain rate <= 50 %%, peak <= 52 MiB (56 wrapped), pane whole: %s\n' \
    "$([ $all_met = yes ] && echo met || echo NOT met)"
