#!/usr/bin/env bash
# Installs what is missing, builds, and starts the terminal beside the module simulator, which
# serves a virtual wireless module on a pseudo-terminal as port COM200. Without a display it
# says how to run on a virtual one (xvfb comes with the install step).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'TEXT'
veltrix-terminal needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are
empty). Run this command from a desktop session, over "ssh -X", or on a virtual display:
    xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run.sh
TEXT
    exit 1
fi

sim_log=$(mktemp)
build/tools/module-sim >"$sim_log" 2>&1 &
sim=$!
trap 'kill -INT $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sim_log"' EXIT
for _ in $(seq 50); do
    grep -q "COM" "$sim_log" && break
    sleep 0.1
done
cat "$sim_log"
echo "Press Connection and choose COM200 to talk to the module simulator; in Tools > Wireless UART"
echo "press \"Enable READ/WRITE\" first, as with a real module."
build/veltrix-terminal
