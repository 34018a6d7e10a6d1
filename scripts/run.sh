#!/usr/bin/env bash
# Starts the terminal beside the module simulator, which serves a virtual wireless module on a
# pseudo-terminal as port COM200 (or the first free number after it, when a pin of yours holds
# COM200). Installs what is missing and builds the two programs first, nothing else: the tests
# and benchmarks are scripts/test.sh's. Without a display it says so at once.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'TEXT'
veltrix-terminal needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are
empty). Run this command from a desktop session, over "ssh -X", or on a virtual display
(scripts/install-deps.sh installs xvfb-run):
    bash scripts/install-deps.sh && xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run.sh
TEXT
    exit 1
fi

bash scripts/install-deps.sh
# The flags of scripts/build.sh, so that the two share their objects.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j"$(nproc)" --target veltrix-terminal module-sim

# The port folder as the programs find it (a relative XDG_CONFIG_HOME does not count).
config=${XDG_CONFIG_HOME:-}
[[ $config == /* ]] || config=$HOME/.config
ports=$config/veltrix-terminal/ports
port=200
while [ -e "$ports/COM$port" ] || [ -L "$ports/COM$port" ]; do
    port=$((port + 1))
    if [ "$port" -gt 255 ]; then
        echo "Every number from COM200 to COM255 is taken in $ports; the simulator has none." >&2
        exit 1
    fi
done
if [ "$port" != 200 ]; then
    echo "COM200 is taken in $ports (it stays as it is); the module simulator serves COM$port."
fi

# Qt keeps sockets and locks in the session's runtime folder. A desktop login makes one
# (/run/user/<uid>); a bare X server or an ssh session as root has none, and Qt would say so at
# start and fall back to /tmp. A folder of this run's own, private as the rules want it, instead.
runtime=
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$runtime
fi

sim_log=$(mktemp)
build/tools/module-sim --port "$port" >"$sim_log" 2>&1 &
sim=$!
trap 'kill -INT $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sim_log"; [ -z "$runtime" ] || rm -rf "$runtime"' EXIT
for _ in $(seq 50); do
    grep -q "^module-sim: COM$port -> " "$sim_log" && break
    kill -0 "$sim" 2>/dev/null || break
    sleep 0.1
done
cat "$sim_log"
if ! kill -0 "$sim" 2>/dev/null; then
    echo "The module simulator did not start." >&2
    exit 1
fi
cat <<TEXT
Press Connection and choose COM$port to talk to the module simulator. TX starts in HEX (type byte
pairs such as 41 42 0D); choose ASCII beside < TX > to type text. In Tools > Wireless UART press
"Enable READ/WRITE" first, as with a real module. The interface follows LANG; for English:
    LANG=en_US.UTF-8 bash scripts/run.sh
TEXT
build/veltrix-terminal
