#!/usr/bin/env python3
"""The far end of the line for the end-to-end tests: a third-party serial client (pyserial) on one
side of a socat pseudo-terminal pair.

  peer.py DEVICE send HEX          write the bytes
  peer.py DEVICE expect HEX READY  read exactly those bytes (within 10 s) or fail; the file READY
                                   is made once the port is open (opening discards what waits)
  peer.py DEVICE burst N SEED      write N pseudo-random bytes; print their hex display text
  peer.py DEVICE timed HEX READY   as expect, and print every read as "<ms since the first> <hex>"
  peer.py DEVICE quiet HEX GOT SECONDS READY
                                   read exactly those bytes, make the file GOT, then fail if any
                                   byte comes within SECONDS
  peer.py DEVICE xonxoff N AFTER HOLD READY
                                   read N bytes of the letters A..Z over and over; after AFTER of
                                   them send XOFF, and XON HOLD seconds later. Fails when a byte
                                   comes while the line is held (once what was on its way has
                                   drained) or any byte is lost or changed; prints how long it held
  peer.py DEVICE receive N FILE READY
                                   read N bytes (within 20 s) into FILE; fails when fewer came
"""
import random
import sys
import time

import serial


def main():
    device, verb = sys.argv[1], sys.argv[2]
    port = serial.Serial(device, 115200, timeout=10)
    if verb == "send":
        port.write(bytes.fromhex(sys.argv[3]))
        port.flush()
    elif verb == "expect":
        want = bytes.fromhex(sys.argv[3])
        with open(sys.argv[4], "w"):
            pass
        got = port.read(len(want))
        if got != want:
            sys.exit(f"peer: expected {want.hex()} got {got.hex()}")
    elif verb == "timed":
        want = bytes.fromhex(sys.argv[3])
        with open(sys.argv[4], "w"):
            pass
        got, lines, first = b"", [], None
        while len(got) < len(want):
            chunk = port.read(min(port.in_waiting or 1, len(want) - len(got)))
            if not chunk:
                break
            now = time.monotonic()
            first = now if first is None else first
            got += chunk
            lines.append(f"{(now - first) * 1000:.3f} {chunk.hex()}")
        if got != want:
            sys.exit(f"peer: expected {want.hex()} got {got.hex()}")
        print("\n".join(lines))
    elif verb == "quiet":
        want, seconds = bytes.fromhex(sys.argv[3]), float(sys.argv[5])
        with open(sys.argv[6], "w"):
            pass
        got = port.read(len(want))
        if got != want:
            sys.exit(f"peer: expected {want.hex()} got {got.hex()}")
        with open(sys.argv[4], "w"):
            pass
        port.timeout = seconds
        late = port.read(65536)
        if late:
            sys.exit(f"peer: {late.hex()} came after {want.hex()}")
    elif verb == "xonxoff":
        total, after, hold = int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
        want = bytes(65 + i % 26 for i in range(total))
        with open(sys.argv[6], "w"):
            pass
        got = port.read(after)
        port.write(b"\x13")
        port.flush()
        held_from = time.monotonic()
        # What was already in the pseudo-terminals' and socat's buffers still comes; then quiet.
        port.timeout = 0.3
        while True:
            chunk = port.read(65536)
            if not chunk:
                break
            got += chunk
        drained = len(got)
        port.timeout = max(0.0, hold - (time.monotonic() - held_from))
        late = port.read(1)
        if late:
            sys.exit("peer: a byte came while the line was held")
        port.write(b"\x11")
        port.flush()
        port.timeout = 10
        while len(got) < total:
            chunk = port.read(total - len(got))
            if not chunk:
                break
            got += chunk
        if got != want:
            sys.exit(f"peer: {len(got)} of {total} bytes came, the first difference at "
                     f"{next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), len(got))}")
        print(f"held {hold:.1f} s after {drained} bytes")
    elif verb == "receive":
        total = int(sys.argv[3])
        with open(sys.argv[5], "w"):
            pass
        port.timeout = 20
        got = port.read(total)
        with open(sys.argv[4], "wb") as out:
            out.write(got)
        if len(got) != total:
            sys.exit(f"peer: {len(got)} of {total} bytes came")
    elif verb == "burst":
        rng = random.Random(int(sys.argv[4]))
        data = bytes(rng.getrandbits(8) for _ in range(int(sys.argv[3])))
        port.write(data)
        port.flush()
        sys.stdout.write("".join(f"{b:02X} " for b in data))
    port.close()


if __name__ == "__main__":
    main()
