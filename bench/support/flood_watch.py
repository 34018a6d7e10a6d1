#!/usr/bin/env python3
"""Watches a running program take a flood that bench/pty_flood feeds it (bench/program_cold.sh).

    flood_watch.py PID DIR

Once DIR/go exists, reads the run time of every thread of PID (/proc/PID/task/*/schedstat,
nanoseconds) every 2 ms. The flood has been shown when, after the feeder wrote its last byte
(DIR/written), the program's CPU time has stood still for 250 ms: the end is the last sample at
which it still moved. Prints one line: the seconds from the feeder's first write (DIR/started)
to that end, the UI thread's CPU time over them (ms), and the peak resident set (VmHWM, KiB)."""
import os
import sys
import time


def thread_times(pid):
    total, ui = 0, 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                ran = int(f.read().split()[0])
        except OSError:
            continue
        total += ran
        if tid == str(pid):
            ui = ran
    return total, ui


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    pid, folder = int(sys.argv[1]), sys.argv[2]
    while not os.path.exists(f"{folder}/go"):
        time.sleep(0.001)
    total, ui_start = thread_times(pid)
    moved_at, ui_end = time.monotonic_ns(), ui_start
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        time.sleep(0.002)
        now_total, now_ui = thread_times(pid)
        now = time.monotonic_ns()
        if now_total != total:
            total, moved_at, ui_end = now_total, now, now_ui
        elif os.path.exists(f"{folder}/written") and now - moved_at >= 250_000_000:
            break
    with open(f"{folder}/started") as f:
        started = int(f.read())
    print(f"{(moved_at - started) / 1e9:.4f} {(ui_end - ui_start) / 1e6:.1f} {peak_kib(pid)}")


main()
