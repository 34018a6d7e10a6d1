#!/usr/bin/env python3
"""A raw file transfer's progress as a screen reader reads it.

  transfer_check.py NAME

A Send File... of the file NAME runs to a far end that reads slowly, so it is under way for a
while: its progress window ("Sending NAME") is on the bus with the progress bar, the figures and
Cancel named; the bar shows part of the file. Cancel pressed over the bus ends the transfer, and
the window goes. Every wait has a deadline.
"""
import sys

from atspi_bus import (Atspi, Fault, GLib_Error, act, children, expect, find, gone, has,
                       the_program, wait_for)

NAME = sys.argv[1]
TITLE = "Sending " + NAME


def parts(app):
    """The window's bar, figures and Cancel, once the bridge has them all; None before."""
    try:
        progress = next((w for w in children(app) if w.get_name() == TITLE and
                         has(w, "SHOWING")), None)
        if progress is None:
            return None
        found = (find(progress, "progress bar", "Transfer progress"),
                 find(progress, "label", "Bytes transferred"),
                 find(progress, "push button", "Cancel the transfer"))
        return found if all(found) else None
    except GLib_Error:
        return None  # a window that has just been made: its children come a moment later


def main():
    Atspi.set_timeout(5000, 15000)
    app = wait_for("the program on the accessibility bus", the_program, 30)
    app.set_cache_mask(Atspi.Cache.NONE)
    wait_for("the progress window with its bar, figures and Cancel", lambda: parts(app), 20)
    bar, _, cancel = wait_for(
        "part of the file sent", lambda: next(
            (p for p in [parts(app)]
             if p and 0 < Atspi.Value.get_current_value(p[0]) <
             Atspi.Value.get_maximum_value(p[0])), None), 20)
    print("transfer: the progress read over the bus: bar at %d of %d" %
          (Atspi.Value.get_current_value(bar), Atspi.Value.get_maximum_value(bar)))
    act(cancel, "Press")
    wait_for("the progress window gone", lambda: not any(
        w.get_name() == TITLE and has(w, "SHOWING") for w in children(app)), 10)
    print("transfer: Cancel pressed over the bus ended it")


if __name__ == "__main__":
    try:
        main()
    except (Fault, GLib_Error) as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        sys.exit(1)
