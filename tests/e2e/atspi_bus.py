"""Reading and driving the real program over the AT-SPI bus, shared by the end-to-end checks:
finding objects by role and name, waiting on conditions with a deadline, actions as a screen
reader takes them, and mouse clicks and keys as a person makes them (xdotool).
"""
import subprocess
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

GLib_Error = GLib.GError
# The one-call helpers of libatspi (get_action_name ...) are deprecated in name only.
warnings.filterwarnings("ignore", category=DeprecationWarning)


class Fault(Exception):
    pass


def wait_for(what, condition, limit=10.0):
    end = time.monotonic() + limit
    while True:
        try:
            result = condition()
        except GLib_Error:
            result = None
        if result:
            return result
        if time.monotonic() > end:
            raise Fault("waited %.0f s for %s" % (limit, what))
        time.sleep(0.05)


def states(acc):
    return acc.get_state_set()


def has(acc, state):
    return states(acc).contains(getattr(Atspi.StateType, state))


def children(acc):
    return [c for c in (acc.get_child_at_index(i) for i in range(acc.get_child_count())) if c]


def walk(acc):
    yield acc
    for child in children(acc):
        yield from walk(child)


def find(root, role, name, showing=True):
    for acc in walk(root):
        if acc.get_role_name() == role and acc.get_name() == name and \
                (not showing or has(acc, "SHOWING")):
            return acc
    return None


def need(root, role, name, showing=True):
    return wait_for("%s '%s'" % (role, name), lambda: find(root, role, name, showing))


def text_of(acc):
    return Atspi.Text.get_text(acc, 0, Atspi.Text.get_character_count(acc))


def act(acc, action):
    for i in range(Atspi.Action.get_n_actions(acc)):
        if Atspi.Action.get_action_name(acc, i) == action:
            start = time.monotonic()
            Atspi.Action.do_action(acc, i)
            if time.monotonic() - start > 1.0:
                raise Fault("'%s' of '%s' kept the reader waiting" % (action, acc.get_name()))
            return
    raise Fault("'%s' has no action '%s'" % (acc.get_name(), action))


def set_text(acc, text):
    if not Atspi.EditableText.set_text_contents(acc, text):
        raise Fault("'%s' refused its text" % acc.get_name())


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True)


def focus_x_window(caption):
    """Keys go to the X window that has the focus; without a window manager nobody gives it."""
    subprocess.run(["xdotool", "search", "--name", "^%s$" % caption, "windowfocus", "--sync"],
                   check=True, timeout=10)


def expect(condition, message):
    if not condition:
        raise Fault(message)


def port_of(entry):
    """The COM name of a port list entry ("COM33 \u2014 FT232R USB UART (A50285BI)")."""
    return entry.split(" \u2014 ")[0]


def label_of(acc):
    for relation in acc.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return relation.get_target(0).get_name()
    return ""


def window(app, role, name, limit=10.0):
    return wait_for("the window '%s'" % name,
                    lambda: next((w for w in children(app) if w.get_role_name() == role and
                                  w.get_name() == name and has(w, "SHOWING")), None), limit)


def gone(app, role, name):
    wait_for("the window '%s' to close" % name,
             lambda: not any(w.get_role_name() == role and w.get_name() == name and
                             has(w, "SHOWING") for w in children(app)))


def the_program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "veltrix-terminal":
            return app
    return None


def click_at(acc, near_start=False):
    """A mouse click in the middle of what acc shows, as a person makes it; near its start for a
    check box as wide as its dialog, whose box and text alone take clicks."""
    box = Atspi.Component.get_extents(acc, Atspi.CoordType.SCREEN)
    expect(box.width > 0 and box.height > 0, "'%s' is not on the screen" % acc.get_name())
    x = box.x + (min(8, box.width // 2) if near_start else box.width // 2)
    y = box.y + box.height // 2
    # A move waits for the pointer's motion, which does not come when it is there already.
    here = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True, timeout=10,
                          capture_output=True, text=True).stdout.split()
    move = [] if "X=%d" % x in here and "Y=%d" % y in here else \
        ["mousemove", "--sync", str(x), str(y)]
    subprocess.run(["xdotool", *move, "click", "1"], check=True, timeout=10)


def choose_port(settings, port, *keys):
    """In the Serial Configuration dialog, as a keyboard user: Tab from Connect to the port list,
    then keys (End for the last port, Up for the one before), until COM<port> is chosen; returns
    the Connect button, not yet pressed."""
    ports = next(acc for acc in walk(settings)
                 if acc.get_role_name() == "combo box" and label_of(acc) == "Port")
    connect_button = need(settings, "push button", "Connect")
    focus_x_window("Serial Configuration")
    wait_for("Connect focused", lambda: has(connect_button, "FOCUSED"))
    key("Tab", "Tab", *keys)
    wait_for("COM%s chosen" % port, lambda: port_of(ports.get_name()) == "COM" + port)
    return connect_button

