#!/usr/bin/env python3
"""The CPU a running program takes, thread by thread, once something has happened.

    thread_cpu.py PID SECONDS [FILE]

Reads each thread's run time (/proc/PID/task/*/schedstat, nanoseconds, not the 10 ms ticks of
stat) every 10 ms, from now until SECONDS after FILE exists (or after now). Prints one line: the
CPU taken before FILE came, the CPU taken in the SECONDS after, when the last of it ran (ms
after FILE came), and the threads that ran then with their share and the moments they woke
(the pattern of a timer shows there)."""
import os
import sys
import time


def sample(pid):
    times = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                ran = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        times[tid] = (name, ran)
    return times


def main():
    pid, seconds = int(sys.argv[1]), float(sys.argv[2])
    marker = sys.argv[3] if len(sys.argv) > 3 else None
    before = sample(pid)
    first = before
    while marker and not os.path.exists(marker):
        time.sleep(0.01)
        before = sample(pid)
    start = time.monotonic()
    earlier = sum(ran - first.get(tid, (name, 0))[1] for tid, (name, ran) in before.items()) / 1e6
    taken = {}   # thread -> ns
    wakes = {}   # thread -> ms of each sample in which it ran
    last_ms = None
    while time.monotonic() - start < seconds:
        time.sleep(0.01)
        now_ms = (time.monotonic() - start) * 1000
        after = sample(pid)
        for tid, (name, ran) in after.items():
            delta = ran - before.get(tid, (name, 0))[1]
            if delta > 0:
                key = f"{name}[{tid}]"
                taken[key] = taken.get(key, 0) + delta
                wakes.setdefault(key, []).append(round(now_ms))
                last_ms = now_ms
        before = after
    total = sum(taken.values()) / 1e6
    where = ", ".join(f"{k} {v / 1e6:.2f} ms at {wakes[k][:8]}{'...' if len(wakes[k]) > 8 else ''}"
                      for k, v in sorted(taken.items(), key=lambda kv: -kv[1]))
    print(f"CPU {earlier:.0f} ms before, then {total:.2f} ms in {seconds:g} s, the last at "
          f"{'-' if last_ms is None else f'{last_ms:.0f} ms'}{'; ' + where if where else ''}")


if __name__ == "__main__":
    main()
