#!/usr/bin/env python3
"""Module profiles as a new user makes them, in the real program beside three simulated modules.

  profile_check.py PORT_A SIM_A_PID SIM_A_LOG PORT_B SIM_B_PID SIM_B_LOG PORT_C SIM_C_LOG SHOTS

With the mouse: connect to module A, Tools > Wireless UART, unlock it, give it values of the
test's own through its WRITE buttons, READ-ALL, Tools > Module Profile > Save Profile... with a
typed file name and the key ticked; disconnect, connect to module B, unlock it, Load Profile...,
Write All and Verify: all 16 registers written and read back the same, and B's registers (the
simulators' SIGUSR1 dumps) are A's.
Over the accessibility bus, as a screen reader drives them: each Module Profile item once more
(Write All and Verify, Save Profile... without the key, Load Profile... of that file, Write All).
Then in a Wireless UART window opened afresh, whose key field holds only its default key: the
profile without the key loaded, and Write All names the key as left alone, writes the 15 other
registers, and module B keeps its key.
On module C, which answers late: Write All stopped by Stop Write All, with the mouse and over the
bus, with the items' enabled states while it runs.
Screenshots of the open Module Profile menu and of the result box go to SHOTS.
Every wait has a deadline; the first fault ends the check with a message.
"""
import json
import os
import re
import signal
import stat
import subprocess
import sys
import time

from atspi_bus import (Atspi, Fault, GLib_Error, act, children, click_at, expect, find, port_of,
                       focus_x_window, gone, has, key, label_of, need, set_text, text_of,
                       the_program, wait_for, walk, window)

PORT_A, SIM_A_PID, SIM_A_LOG, PORT_B, SIM_B_PID, SIM_B_LOG, PORT_C, SIM_C_LOG, SHOTS = \
    sys.argv[1:10]
HOME = os.environ["HOME"]
MAIN_CAPTION = "Veltrix  Inc. - "
WIRELESS_CAPTION = ":: Wireless UART ::"
ITEMS = ["Save Profile...", "Load Profile...", "Write All", "Write All and Verify",
         "Stop Write All"]
# Module A's own values, typed into its write fields: apart from both the simulator's values
# and the window's initial texts, so that a value that did not travel shows.
OWN_VALUES = [("Channel", "2A", "2A"), ("Netwokr ID", "BEEF", "BE EF"),
              ("Security Key", "F0E1D2C3B4A5968778695A4B3C2D1E0F",
               "F0 E1 D2 C3 B4 A5 96 87 78 69 5A 4B 3C 2D 1E 0F")]


def shoot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name)], check=True,
                   timeout=20)


def shown(root, role, name):
    """The object on the screen now (a menu's items are there only while it is open)."""
    return wait_for("the %s '%s' on the screen" % (role, name),
                    lambda: next((acc for acc in walk(root) if acc.get_role_name() == role and
                                  acc.get_name() == name and has(acc, "SHOWING")), None))


def menu_by_mouse(main, path, shot=None):
    """Clicks the menu bar's item, then each item of path in the menus it opens."""
    focus_x_window(MAIN_CAPTION)
    for name in path[:-1]:
        click_at(on_screen(menu_item(main, name)))
    last = on_screen(menu_item(main, path[-1]))
    wait_for("'%s' enabled" % path[-1], lambda: has(last, "ENABLED"))
    if shot:
        # The pointer rests on the item, which shows it highlighted.
        box = Atspi.Component.get_extents(last, Atspi.CoordType.SCREEN)
        subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                        str(box.y + box.height // 2)], check=True, timeout=10)
        time.sleep(0.3)
        shoot(shot)
    click_at(last)


def on_screen(acc):
    return wait_for("'%s' on the screen" % acc.get_name(), lambda: has(acc, "SHOWING") and acc)


MENU_ITEMS = {}


def menu_item(main, name):
    """The menu bar's or a menu's item, found once: a walk through the main window takes longer
    than a short Write All, which Stop Write All must catch running."""
    if name not in MENU_ITEMS:
        MENU_ITEMS[name] = need(main, "menu item", name, showing=False)
    return MENU_ITEMS[name]


# The registers each stopped Write All wrote: how close the Stop came to the end.
STOPPED_AFTER = []


def box_saying(app, caption, text):
    """The message box with this caption whose text starts with text."""
    def found():
        for box in children(app):
            if box.get_role_name() == "alert" and box.get_name() == caption and \
                    has(box, "SHOWING") and any(acc.get_role_name() == "label" and
                                                acc.get_name().startswith(text)
                                                for acc in walk(box)):
                return box
        return None
    try:
        return wait_for("the box '%s' saying '%s'" % (caption, text), found, 20)
    except Fault:
        raise Fault("no box '%s' saying '%s'; the program shows %s" %
                    (caption, text, boxes_shown(app)))


def boxes_shown(app):
    said = []
    for box in children(app):
        if box.get_role_name() == "alert" and has(box, "SHOWING"):
            said.append("%s: %s" % (box.get_name(), " ".join(
                acc.get_name() for acc in walk(box) if acc.get_role_name() == "label")))
    return said or "no box"


def box_text(box):
    return "\n".join(acc.get_name() for acc in walk(box) if acc.get_role_name() == "label")


def no_box(app, what):
    expect(boxes_shown(app) == "no box", "%s: a box came up: %s" % (what, boxes_shown(app)))


def closed(box):
    wait_for("the box to close", lambda: not has(box, "SHOWING"))


def press(acc, by_mouse):
    if by_mouse:
        click_at(acc)
    else:
        act(acc, "Press")


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True, timeout=20)


def type_into(field, text):
    """A click into the field, all of it selected, the new text typed over it."""
    click_at(field)
    wait_for("'%s' focused" % field.get_name(), lambda: has(field, "FOCUSED"))
    key("ctrl+a")
    type_text(text)


def connect(app, main, port, keys):
    click_at(need(main, "push button", "Connection"))
    settings = window(app, "dialog", "Serial Configuration")
    ports = next(acc for acc in walk(settings)
                 if acc.get_role_name() == "combo box" and label_of(acc) == "Port")
    connect_button = need(settings, "push button", "Connect")
    focus_x_window("Serial Configuration")
    wait_for("Connect focused", lambda: has(connect_button, "FOCUSED"))
    key("Tab", "Tab", *keys)
    wait_for("COM%s chosen" % port, lambda: port_of(ports.get_name()) == "COM" + port)
    click_at(connect_button)
    box = window(app, "alert", "COM " + port)
    click_at(need(box, "push button", "OK"))
    wait_for("the port state",
             lambda: text_of(need(main, "text", "Port state")) == "COM " + port)


def disconnect(app, main):
    click_at(need(main, "push button", "Disconnect"))
    box = wait_for("the disconnect message", lambda: next(
        (w for w in children(app) if w.get_role_name() == "alert" and has(w, "SHOWING")), None))
    click_at(need(box, "push button", "OK"))
    wait_for("the port closed", lambda: text_of(need(main, "text", "Port state")) ==
             "Port Closed")


def sim_log(path):
    with open(path, encoding="utf-8", errors="replace") as log:
        return log.read()


def unlock(dlg, log):
    """Enable READ/WRITE and Enable Status Return, each seen at the module."""
    click_at(need(dlg, "push button", "Enable READ/WRITE"))
    wait_for("the enable code at the module", lambda: "enable code" in sim_log(log))
    click_at(need(dlg, "push button", "Enable Status Return"))
    wait_for("status answers on at the module",
             lambda: "frame 16 80 00 96" in sim_log(log))


def sim_state(pid, log):
    """The registers the simulator dumps on SIGUSR1."""
    before = sim_log(log).count("module-sim: state")
    os.kill(int(pid), signal.SIGUSR1)
    wait_for("the simulator's dump", lambda: sim_log(log).count("module-sim: state") > before)
    return [line for line in sim_log(log).splitlines()
            if line.startswith("module-sim: state")][-1]


def read_all(dlg):
    button = need(dlg, "check box", "Start READ-ALL")
    click_at(button)
    wait_for("READ-ALL to end", lambda: text_of(need(dlg, "text", "Serial BPS read")).strip()
             and not has(button, "CHECKED"), 30)


def choose_file(app, caption, name, by_mouse, tick_key=False):
    """Qt's file dialog: with the mouse, a new file's name typed (the key ticked when asked) or
    an existing file picked from the list; over the bus, the name given to the name field. Then
    the accept button."""
    dialog = window(app, "dialog", caption)
    field = wait_for("the file name field", lambda: next(
        (acc for acc in walk(dialog) if acc.get_role_name() == "text" and
         has(acc, "EDITABLE") and has(acc, "FOCUSED")), None))
    tick = find(dialog, "check box", "Include the security key")
    expect((tick is not None) == (caption == "Save Profile"),
           "%s: the key's tick is %s" % (caption, "there" if tick else "missing"))
    if tick:
        expect(not has(tick, "CHECKED"), "the key's tick is on before the user ticks it")
    if not by_mouse:
        set_text(field, name)
    elif caption == "Save Profile":
        focus_x_window(caption)
        type_text(name)
        wait_for("the name typed", lambda: text_of(field) == name)
        if tick_key:
            click_at(tick, near_start=True)
            wait_for("the key ticked", lambda: has(tick, "CHECKED"))
    else:
        # A typed name would open the completer's list, which takes the next click. The file
        # is picked in the detail view (the list view's items, hidden, claim to be showing).
        click_at(shown(dialog, "table cell", name))
        wait_for("the name filled in", lambda: text_of(field) == name)
    accept = "Save" if caption == "Save Profile" else "Open"
    button = need(dialog, "push button", accept)
    wait_for("%s enabled" % accept, lambda: has(button, "ENABLED"))
    press(button, by_mouse)
    wait_for("the file dialog to close", lambda: not has(dialog, "SHOWING"))


def confirm(app, caption, by_mouse, count=16):
    """The confirmation, which names the number of registers it writes; returns its text."""
    box = box_saying(app, caption, "Write %d registers from the write fields" % count)
    said = box_text(box)
    flash = need(box, "check box", "Then save to FLASH (FLASH Save)")
    expect(not has(flash, "CHECKED"), "FLASH Save is ticked before the user ticks it")
    press(need(box, "push button", "OK"), by_mouse)
    return said


def result(app, caption, text, by_mouse, shot=None):
    box = box_saying(app, caption, text)
    said = box_text(box)
    if shot:
        shoot(shot)
    press(need(box, "push button", "OK"), by_mouse)
    closed(box)
    return said


def items_while_running(main):
    stop = menu_item(main, "Stop Write All")
    wait_for("Stop Write All enabled while Write All runs", lambda: has(stop, "ENABLED"), 5)
    for name in ITEMS[:-1]:
        expect(not has(menu_item(main, name), "ENABLED"),
               "Module Profile > %s is enabled while Write All runs" % name)
    return stop


def stopped(app, by_mouse):
    said = result(app, "Warning", "Write All was stopped after ", by_mouse)
    count = int(re.search(r"after (\d+) of", said).group(1))
    expect(1 <= count < 15, "Write All stopped after %d registers" % count)
    return count


def profile_file(name):
    path = os.path.join(HOME, name)
    expect(os.path.isfile(path), "no file %s" % path)
    with open(path, encoding="utf-8") as text:
        return path, json.load(text)


def open_wireless(app, main):
    """Tools > Wireless UART, the window moved beside the main window, whose menus stay in
    reach."""
    menu_by_mouse(main, ["Tools", "Wireless UART"])
    dlg = window(app, "dialog", WIRELESS_CAPTION)
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % WIRELESS_CAPTION,
                    "windowmove", "550", "0"], check=True, timeout=10)
    wait_for("the window moved", lambda: Atspi.Component.get_extents(
        dlg, Atspi.CoordType.SCREEN).x >= 550)
    return dlg


def wait_for_status(dlg):
    """The wait mode: "Waiting Status" is the second item."""
    focus_x_window(WIRELESS_CAPTION)
    click_at(next(acc for acc in walk(dlg) if acc.get_role_name() == "combo box" and
                  acc.get_description() == "Wait for status answers"))
    key("Down", "Return")
    wait_for("Waiting Status chosen", lambda: any(
        acc.get_role_name() == "combo box" and acc.get_name() == "Waiting Status"
        for acc in walk(dlg)))


def round_trip_by_mouse(app, main):
    connect(app, main, PORT_A, ["End", "Up", "Up"])
    dlg = open_wireless(app, main)
    for name in ITEMS:
        expect(has(menu_item(main, name), "ENABLED") == (name != "Stop Write All"),
               "Module Profile > %s: enabled is wrong with the window open" % name)
    focus_x_window(WIRELESS_CAPTION)
    unlock(dlg, SIM_A_LOG)
    wait_for_status(dlg)
    for row, typed, shown_text in OWN_VALUES:
        type_into(need(dlg, "text", row + " write"), typed)
        wait_for("%s's field showing %s" % (row, shown_text),
                 lambda: text_of(need(dlg, "text", row + " write")).strip() == shown_text)
        click_at(need(dlg, "push button", "WRITE " + row))
        wait_for("%s written at module A" % row, lambda: "frame %s" % row_frame(row, shown_text)
                 in sim_log(SIM_A_LOG))
    no_box(app, "module A's own values")
    read_all(dlg)
    for row, _, shown_text in OWN_VALUES:
        read = text_of(need(dlg, "text", row + " read")).strip()
        expect(read == shown_text, "READ-ALL: %s reads '%s'" % (row, read))
    no_box(app, "READ-ALL")
    state_a = sim_state(SIM_A_PID, SIM_A_LOG)

    menu_by_mouse(main, ["Tools", "Module Profile", "Save Profile..."], "profile-menu.png")
    choose_file(app, "Save Profile", "module-a.json", by_mouse=True, tick_key=True)
    no_box(app, "Save Profile with every register read")
    path, saved = profile_file("module-a.json")
    expect(stat.S_IMODE(os.stat(path).st_mode) == 0o600,
           "the profile with the key has mode %o" % stat.S_IMODE(os.stat(path).st_mode))
    registers = saved.get("registers", {})
    expect(len(registers) == 16, "the profile holds %d registers" % len(registers))
    for row, _, shown_text in OWN_VALUES:
        expect(registers.get(row) == shown_text, "the profile's %s is %s" %
               (row, registers.get(row)))

    disconnect(app, main)
    connect(app, main, PORT_B, ["End", "Up"])
    focus_x_window(WIRELESS_CAPTION)
    unlock(dlg, SIM_B_LOG)
    expect(sim_state(SIM_B_PID, SIM_B_LOG) != state_a, "module B starts with A's values")
    menu_by_mouse(main, ["Tools", "Module Profile", "Load Profile..."])
    choose_file(app, "Load Profile", "module-a.json", by_mouse=True)
    no_box(app, "Load Profile of a whole profile")
    for row, _, shown_text in OWN_VALUES:
        wait_for("%s's write field loaded" % row,
                 lambda: text_of(need(dlg, "text", row + " write")).strip() == shown_text)
    menu_by_mouse(main, ["Tools", "Module Profile", "Write All and Verify"])
    confirm(app, "Write All and Verify", by_mouse=True)
    result(app, "Write All and Verify",
           "16 registers were written, and each reads back as written.", by_mouse=True,
           shot="profile-verified.png")
    state_b = sim_state(SIM_B_PID, SIM_B_LOG)
    expect(state_b.split(" ", 2)[2] == state_a.split(" ", 2)[2],
           "module B holds other values than A:\n  A %s\n  B %s" % (state_a, state_b))

    return dlg


def row_frame(row, shown_text):
    """The start of the write frame the module logs for the row's value (16-bit values go low
    byte first, the key last pair first)."""
    pairs = shown_text.split()
    code = {"Channel": "11", "Netwokr ID": "12", "Security Key": "31"}[row]
    if len(pairs) == 1:
        return "%s %s 00" % (code, pairs[0])
    return "%s %s" % (code, " ".join(reversed(pairs)))


def each_item_over_the_bus(app, main):
    act(menu_item(main, "Write All and Verify"), "Press")
    confirm(app, "Write All and Verify", by_mouse=False)
    result(app, "Write All and Verify",
           "16 registers were written, and each reads back as written.", by_mouse=False)

    act(menu_item(main, "Save Profile..."), "Press")
    choose_file(app, "Save Profile", "module-b.json", by_mouse=False)
    said = result(app, "Warning", "The profile was saved to ", by_mouse=False)
    expect(said.endswith(":\nSecurity Key"), "Save Profile's box without the key: %s" % said)
    _, saved = profile_file("module-b.json")
    expect("Security Key" not in saved["registers"] and len(saved["registers"]) == 15,
           "the profile without the key holds %s" % sorted(saved["registers"]))

    act(menu_item(main, "Load Profile..."), "Press")
    choose_file(app, "Load Profile", "module-b.json", by_mouse=False)
    said = result(app, "Warning", "The profile %s was loaded" % os.path.join(HOME,
                                                                            "module-b.json"),
                  by_mouse=False)
    expect(said.endswith(":\nSecurity Key"), "Load Profile's box: %s" % said)

    # The key field still holds the key loaded from A's profile: the user's, written.
    act(menu_item(main, "Write All"), "Press")
    confirm(app, "Write All", by_mouse=False)
    said = result(app, "Write All", "16 registers were written.", by_mouse=False)
    expect(said == "16 registers were written.", "Write All's result: %s" % said)


KEY_LEFT = ("The security key is left unchanged on the module: its field holds the window's "
            "default key, not one loaded from a profile or typed.")


def key_kept_in_a_fresh_window(app, main, dlg):
    """A window opened afresh holds only the default key; after the profile without the key,
    Write All leaves module B's key as it is and says so before and after."""
    act(need(dlg, "push button", "Close"), "Press")
    gone(app, "dialog", WIRELESS_CAPTION)
    dlg = open_wireless(app, main)
    wait_for_status(dlg)
    key_of_b = re.search(r" 31=[0-9A-F ]{47}", sim_state(SIM_B_PID, SIM_B_LOG)).group(0)
    act(menu_item(main, "Load Profile..."), "Press")
    choose_file(app, "Load Profile", "module-b.json", by_mouse=False)
    result(app, "Warning", "The profile %s was loaded" % os.path.join(HOME, "module-b.json"),
           by_mouse=False)
    menu_by_mouse(main, ["Tools", "Module Profile", "Write All"])
    asked = confirm(app, "Write All", by_mouse=True, count=15)
    expect(KEY_LEFT in asked and "Security Key" not in asked,
           "the confirmation does not name the key as left alone: %s" % asked)
    said = result(app, "Write All", "15 registers were written.", by_mouse=True)
    expect(said == "15 registers were written.\n" + KEY_LEFT, "Write All's result: %s" % said)
    state_b = sim_state(SIM_B_PID, SIM_B_LOG)
    expect(key_of_b in state_b, "module B's key changed: %s, now %s" % (key_of_b, state_b))
    return dlg


def stop_write_all(app, main, dlg):
    """On module C, which answers late: Write All stopped from the menu with the mouse, then
    over the bus, with the items' states while it runs and after."""
    disconnect(app, main)
    connect(app, main, PORT_C, ["End"])
    focus_x_window(WIRELESS_CAPTION)
    unlock(dlg, SIM_C_LOG)
    menu_by_mouse(main, ["Tools", "Module Profile", "Write All"])
    confirm(app, "Write All", by_mouse=True, count=15)
    items_while_running(main)
    menu_by_mouse(main, ["Tools", "Module Profile", "Stop Write All"])
    STOPPED_AFTER.append(stopped(app, by_mouse=True))

    act(menu_item(main, "Write All"), "Press")
    confirm(app, "Write All", by_mouse=False, count=15)
    act(items_while_running(main), "Press")
    STOPPED_AFTER.append(stopped(app, by_mouse=False))
    for name in ITEMS:
        expect(has(menu_item(main, name), "ENABLED") == (name != "Stop Write All"),
               "Module Profile > %s: enabled is wrong after Write All" % name)


def main():
    Atspi.set_timeout(5000, 15000)
    app = wait_for("the program on the accessibility bus", the_program, 30)
    app.set_cache_mask(Atspi.Cache.NONE)
    main_win = window(app, "dialog", MAIN_CAPTION)
    dlg = round_trip_by_mouse(app, main_win)
    each_item_over_the_bus(app, main_win)
    dlg = key_kept_in_a_fresh_window(app, main_win, dlg)
    stop_write_all(app, main_win, dlg)
    act(need(dlg, "push button", "Close"), "Press")
    wait_for("the Wireless UART window to close", lambda: not any(
        w.get_name() == WIRELESS_CAPTION and has(w, "SHOWING") for w in children(app)))
    expect(not has(menu_item(main_win, "Save Profile..."), "ENABLED"),
           "Module Profile > Save Profile... stays enabled without the window")
    print("profiles: module B configured from module A's profile, by mouse and over the bus "
          "(Write All stopped after %s of 15 registers)" % " and ".join(map(str, STOPPED_AFTER)))


if __name__ == "__main__":
    try:
        main()
    except (Fault, GLib_Error) as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        sys.exit(1)
