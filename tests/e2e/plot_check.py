#!/usr/bin/env python3
"""The plot window as a screen reader finds it, over the AT-SPI bus.

  plot_check.py LAST_SIN LAST_SQ

The window "Plot" is on the bus with its controls named; each series ("sin", "sq") is a check
box named after it whose description says its last value (the numbers last sent); the reader's
Toggle hides the series (the box unchecked) and shows it again. Every wait has a deadline.
"""
import sys

from atspi_bus import Fault, act, children, expect, find, has, need, the_program, wait_for

LAST = {"sin": sys.argv[1], "sq": sys.argv[2]}


def main():
    app = wait_for("the program on the accessibility bus", the_program)
    try:
        plot = wait_for("the window 'Plot'",
                        lambda: next((w for w in children(app) if w.get_name() == "Plot" and
                                      has(w, "SHOWING")), None))
    except Fault:
        raise Fault("no window 'Plot' among %s" % [(w.get_role_name(), w.get_name())
                                                    for w in children(app)])
    expect(plot.get_role_name() == "frame", "the plot window reads as a %s" % plot.get_role_name())
    need(plot, "check box", "Pause")  # a push button that stays down
    for name in ("Clear", "Save Data...", "Save Image..."):
        need(plot, "push button", name)
    need(plot, "check box", "Autoscale Y")
    for series, sent in LAST.items():
        box = need(plot, "check box", series)
        want = "last value %.10g" % float(sent)
        wait_for("%s's box to say '%s'" % (series, want), lambda: box.get_description() == want)
        expect(has(box, "CHECKED"), "%s's box is not ticked" % series)
    box = find(plot, "check box", "sq")
    act(box, "Toggle")
    wait_for("the sq box to be unticked", lambda: not has(box, "CHECKED"))
    act(box, "Toggle")
    wait_for("the sq box to be ticked again", lambda: has(box, "CHECKED"))


if __name__ == "__main__":
    try:
        main()
    except Fault as fault:
        sys.exit("plot_check: %s" % fault)
