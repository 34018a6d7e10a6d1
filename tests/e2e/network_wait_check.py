#!/usr/bin/env python3
"""A network connect as a screen reader sees it: the window answers while it connects.

  network_wait_check.py PORT

COM<PORT>, the highest port, is pinned to an rfc2217:// server that takes the connection and
never says a word. Connection, the port, Connect: the Connection button reads Cancel and the port
state says the port is connecting; for most of the server's three seconds every call over the
bus is answered at once (the window does not wait for the server), and Cancel ends the attempt:
Connection and "Port Closed" again, and no box. Every wait has a deadline.
"""
import sys
import time

from atspi_bus import (Atspi, Fault, GLib_Error, act, children, choose_port, expect, find, has,
                       need, text_of, the_program, wait_for, walk, window)

PORT = sys.argv[1]
# The button and the port state while connecting, in the catalogue's language or the source's.
CANCEL = ("Cancel", "취소")
CONNECTING = ("Connecting…", "연결 중…")
PORT_STATE = ("Port state", "포트 상태")
# One call over the bus to a window that is not waiting: the bus's own round trips and more.
MOST_S = 0.25


def start_connect(app, main):
    act(need(main, "push button", "Connection"), "Press")
    settings = window(app, "dialog", "Serial Configuration")
    # Before, this press itself kept the reader waiting for the server (act fails past 1 s).
    act(choose_port(settings, PORT, "End"), "Press")


def main():
    Atspi.set_timeout(5000, 15000)
    app = wait_for("the program on the accessibility bus", the_program, 30)
    app.set_cache_mask(Atspi.Cache.NONE)
    main_win = window(app, "dialog", "Veltrix  Inc. - ")
    start_connect(app, main_win)
    state = wait_for("the port state",
                     lambda: next((acc for acc in walk(main_win) if acc.get_role_name() == "text"
                                   and acc.get_name() in PORT_STATE), None))
    cancel = wait_for("the Connection button reading Cancel",
                      lambda: next((acc for acc in walk(main_win)
                                    if acc.get_role_name() == "push button" and
                                    acc.get_name() in CANCEL), None), 2.0)
    worst = 0.0
    until = time.monotonic() + 2.0
    while time.monotonic() < until:
        start = time.monotonic()
        text = text_of(state)
        worst = max(worst, time.monotonic() - start)
        expect(text in CONNECTING, "the port state says '%s' while connecting" % text)
        time.sleep(0.02)
    print("network wait: while connecting, the window answered the bus within %.0f ms"
          % (worst * 1000))
    expect(worst < MOST_S, "a call over the bus took %.0f ms while connecting" % (worst * 1000))
    act(cancel, "Press")
    wait_for("Connection again", lambda: find(main_win, "push button", "Connection"), 2.0)
    expect(text_of(state) == "Port Closed", "the port state after Cancel: '%s'" % text_of(state))
    expect(not any(w.get_role_name() == "alert" and has(w, "SHOWING") for w in children(app)),
           "a box came after Cancel")
    print("network wait: Cancel ended the attempt")


if __name__ == "__main__":
    try:
        main()
    except (Fault, GLib_Error) as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        sys.exit(1)
