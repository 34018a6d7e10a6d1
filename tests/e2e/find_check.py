#!/usr/bin/env python3
"""Find in the RX pane as a user does it, read over the AT-SPI bus as a screen reader reads it.

  find_check.py DEVICE [SCREENSHOT]

Writes 5 Mi characters' worth of random bytes (three characters each in the HEX pane, no
line-feed byte set) with four known bytes in the middle to the far end of the line, waits until
the pane holds them all, types Ctrl+F and the bytes as hex digits into the pane's find field,
and reads the count and the pane's selection over the bus; Escape closes the field and gives the
pane the keyboard again. Every wait has a deadline. With SCREENSHOT, the screen with the bar open
is saved there.
"""
import random
import subprocess
import sys

import serial

from atspi_bus import (Atspi, Fault, GLib_Error, expect, find, focus_x_window, has, key, need,
                       the_program, wait_for, walk, window)

MARK = bytes.fromhex("C0FFEE15")
COUNT = 5 * 1024 * 1024 // 3 + 1


def main():
    Atspi.set_timeout(5000, 15000)
    app = wait_for("the program on the accessibility bus", the_program, 30)
    app.set_cache_mask(Atspi.Cache.NONE)
    main_win = window(app, "dialog", "Veltrix  Inc. - ")
    rx = need(main_win, "text", "RX pane")
    expect(Atspi.Text.get_character_count(rx) == 0, "the RX pane is not empty")

    data = bytearray(random.Random(35).randbytes(COUNT))
    at = COUNT // 2
    data[at:at + len(MARK)] = MARK
    expect(data.count(MARK) == 1, "the random bytes hold the mark twice")
    with serial.Serial(sys.argv[1]) as port:
        port.write(data)
        port.flush()
    wait_for("5 Mi characters in the RX pane",
             lambda: Atspi.Text.get_character_count(rx) == 3 * COUNT, 60)

    focus_x_window(main_win.get_name())
    Atspi.Component.grab_focus(rx)
    wait_for("the RX pane focused", lambda: has(rx, "FOCUSED"))
    key("ctrl+f")
    field = wait_for("the find field focused",
                     lambda: next((acc for acc in walk(main_win) if acc.get_name() == "Find text"
                                   and acc.get_role_name() == "text" and has(acc, "FOCUSED")),
                                  None))
    subprocess.run(["xdotool", "type", "--delay", "30", MARK.hex()], check=True, timeout=30)
    count = wait_for("the count '1 of 1'",
                     lambda: next((acc for acc in walk(main_win) if acc.get_role_name() == "label"
                                   and acc.get_description() == "Matches" and
                                   acc.get_name() == "1 of 1"), None), 20)
    expect(has(count, "SHOWING"), "the count is not shown")
    # Everything in the bar tells a reader what it is.
    bar = field.get_parent()
    named = [(acc.get_role_name(), acc.get_name()) for acc in walk(bar)
             if acc.get_role_name() in ("push button", "check box", "text", "label")]
    expect(all(name.strip() for _, name in named) and
           {("check box", "Match case"), ("push button", "Next match"),
            ("push button", "Previous match"), ("push button", "Close find")} <= set(named),
           "the find bar reads %s" % named)
    selection = Atspi.Text.get_selection(rx, 0)
    selected = Atspi.Text.get_text(rx, selection.start_offset, selection.end_offset)
    expect(selected == "C0 FF EE 15" and selection.start_offset == 3 * at,
           "the pane's selection is '%s' at %d, the bytes are at %d" %
           (selected, selection.start_offset, 3 * at))

    if len(sys.argv) > 2:
        subprocess.run(["import", "-window", "root", sys.argv[2]], check=True, timeout=30)
    key("Escape")
    wait_for("the find field closed", lambda: not has(field, "SHOWING"))
    wait_for("the RX pane focused again", lambda: has(rx, "FOCUSED"))
    expect(find(main_win, "label", "1 of 1") is None, "the count is still shown")
    print("find: a mark in 5 Mi characters found, counted and selected, read over the bus")


if __name__ == "__main__":
    try:
        main()
    except (Fault, GLib_Error) as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        sys.exit(1)
