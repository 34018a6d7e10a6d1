#!/usr/bin/env python3
"""Line > Reconnect Automatically as a user meets it, read over the accessibility bus.

  reconnect_check.py PORT SIM SIM_PID WORK

The program is connected to the module simulator on COM<PORT> (pid SIM_PID) and Reconnect
Automatically is ticked through the bus. The simulator is killed (SIGKILL, as a pulled cable or a
crash leaves it): no box, the RX pane says "[port lost ...]", the port state "Waiting…", the
button still "Disconnect". A new simulator SIM on the same --port takes over the pin its
predecessor left: the RX pane says "[port back ...]", the port state "COM <PORT>", and the
Wireless UART window works on the module that came back (Enable READ/WRITE reaches it, a READ is
answered with the module's channel). Disconnect ends the connection. Every wait has a deadline.
"""
import os
import signal
import subprocess
import sys

from atspi_bus import (Atspi, Fault, GLib_Error, act, children, choose_port, expect, gone, has,
                       need, text_of, the_program, wait_for, window)

PORT, SIM, SIM_PID, WORK = sys.argv[1:5]


def no_box(app):
    return not any(w.get_role_name() == "alert" and has(w, "SHOWING") for w in children(app))


def connect(app, main):
    act(need(main, "push button", "Connection"), "Press")
    settings = window(app, "dialog", "Serial Configuration")
    act(choose_port(settings, PORT, "End", "Up"), "Press")
    box = window(app, "alert", "COM " + PORT)
    act(need(box, "push button", "OK"), "Press")
    gone(app, "alert", "COM " + PORT)
    need(main, "push button", "Disconnect")


def main():
    Atspi.set_timeout(5000, 15000)
    app = wait_for("the program on the accessibility bus", the_program, 30)
    app.set_cache_mask(Atspi.Cache.NONE)
    main_win = window(app, "dialog", "Veltrix  Inc. - ")
    connect(app, main_win)
    item = need(main_win, "check box", "Reconnect Automatically", showing=False)
    expect(not has(item, "CHECKED"), "Reconnect Automatically is on before it was chosen")
    act(item, "Press")
    wait_for("Reconnect Automatically ticked", lambda: has(item, "CHECKED"))
    state = need(main_win, "text", "Port state")
    rx = need(main_win, "text", "RX pane")

    os.kill(int(SIM_PID), signal.SIGKILL)
    wait_for("the port state waiting", lambda: text_of(state) == "Waiting…")
    wait_for("the loss in the RX pane", lambda: "[port lost " in text_of(rx))
    expect(no_box(app), "a box came when the device went")
    need(main_win, "push button", "Disconnect")

    log_path = os.path.join(WORK, "sim-back.log")
    with open(log_path, "w") as log:
        sim = subprocess.Popen([SIM, "--port", PORT, "--log"], stdout=log, stderr=subprocess.STDOUT)
    try:
        wait_for("the port back", lambda: text_of(state) == "COM " + PORT, 20)
        wait_for("the return in the RX pane", lambda: "[port back " in text_of(rx))
        expect(no_box(app), "a box came when the device came back")

        act(need(main_win, "menu item", "Wireless UART", showing=False), "Press")
        dlg = window(app, "dialog", ":: Wireless UART ::")
        act(need(dlg, "push button", "Enable READ/WRITE"), "Press")
        wait_for("the enable code at the module that came back",
                 lambda: "enable code" in open(log_path).read())
        read_field = need(dlg, "text", "Channel read")
        act(need(dlg, "push button", "READ Channel"), "Press")
        # The simulator's channel, as its answer to the READ carries it.
        wait_for("the channel read back", lambda: text_of(read_field).strip() == "0F")
        act(need(dlg, "push button", "Close"), "Press")
        gone(app, "dialog", ":: Wireless UART ::")

        act(need(main_win, "push button", "Disconnect"), "Press")
        box = wait_for("the disconnect message",
                       lambda: next((w for w in children(app) if w.get_role_name() == "alert" and
                                     has(w, "SHOWING")), None))
        act(need(box, "push button", "OK"), "Press")
        wait_for("the port closed", lambda: text_of(state) == "Port Closed")
        act(item, "Press")  # back to the default for the runs after this one
        wait_for("Reconnect Automatically unticked", lambda: not has(item, "CHECKED"))
    finally:
        sim.terminate()
        sim.wait(10)
    print("reconnect: the simulator killed and started again, the connection came back")


if __name__ == "__main__":
    try:
        main()
    except (Fault, GLib_Error) as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        sys.exit(1)
