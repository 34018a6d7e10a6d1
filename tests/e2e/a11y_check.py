#!/usr/bin/env python3
"""What a screen reader sees of the real program, read and driven over the AT-SPI bus.

  a11y_check.py PORT SIM_LOG [LANGUAGE]

LANGUAGE is the one the program was started in: "design" (C, the default: the design's texts as
they stand), "en" (English: the English catalogue's texts, and no Hangul in any name,
description or text of any window read) or "ko" (Korean: the design's texts as they stand and the
Korean catalogue's for every other, Qt's own in Korean too, and no English sentence in any name,
description or text of any window read but the design's own; names such as COM203, RFC 2217,
XON/XOFF and hex digits are no sentence). The Korean texts expected are read from
translations/veltrix-terminal_ko.ts. Before the connection the highest port, COM250, pinned to /dev/null, fails with
its reason; TX DATA's and the list's refusals, the Wireless UART window's short-field warning and
an unanswered READ's box are read too.

Walks every window (main window, Serial Configuration, the connection message, TX DATA, About,
Wireless UART, the RX pane's context menu, Qt's context menu of the TX edit, the window menu and
its About, the Line menu, File > Start Log... with Qt's file dialog and Stop Log, the log file
read back, a log onto a named pipe whose reader comes late and exits early): each control has its
role and a name a reader can
say, texts read back, states are right; actions taken through the bus do what a click does.
Every wait has a deadline; the first fault ends the check with a message.
"""
import os
import re
import sys
import time
import xml.etree.ElementTree as ElementTree

from atspi_bus import (Atspi, Fault, GLib_Error, act, children, choose_port, click_at, expect,
                       find, port_of,
                       focus_x_window, gone, has, key, label_of, need, set_text, text_of,
                       the_program, wait_for, walk, window)

PORT = sys.argv[1]
SIM_LOG = sys.argv[2]
LANGUAGE = sys.argv[3] if len(sys.argv) > 3 else "design"
ENGLISH = LANGUAGE == "en"
KOREAN = LANGUAGE == "ko"
BAD_PORT = "250"
HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]")
# The texts that differ between the design and English, as the windows show them.
TEXTS = {
    "connected": ("시리얼 통신 연결에 성공하였습니다.", "The serial connection is established."),
    "disconnected": ("시리얼 통신 해제에 성공하였습니다.", "The serial connection is closed."),
    "failed": ("시리얼 연결에 실패하였습니다.\n/dev/null은(는) 시리얼 장치가 아닙니다",
               "The serial connection failed.\n/dev/null is not a serial device"),
    "multi-packet": ("Multi-Packet Data 전송시 임의로 선택하실 수 없습니다.",
                     "This cannot be changed while Multi-Packet Data is being sent."),
    "no information": ("information 응답이 없습니다.", "The module did not answer the read."),
}


def says(what):
    return TEXTS[what][1 if ENGLISH else 0]


def read_korean_catalogue():
    """{source: {context: translation}} of the Korean catalogue."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "translations",
                        "veltrix-terminal_ko.ts")
    catalogue = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [f.text or "" for f in translation.iter("numerusform")]
            catalogue.setdefault(message.findtext("source"), {})[context.findtext("name")] = \
                forms[0] if forms else "".join(translation.itertext())
    return catalogue


KOREAN_TEXTS = read_korean_catalogue() if KOREAN else {}


def t(source, context=None):
    """The text the program shows for one of its source texts: the source itself in C and in
    English (where the English catalogue keeps the source texts written in English), the Korean
    catalogue's translation in Korean (the design's texts are their own)."""
    if not KOREAN:
        return source
    by_context = KOREAN_TEXTS.get(source)
    expect(by_context, "no text %r in the Korean catalogue" % source)
    if context is not None:
        return by_context[context]
    expect(len(set(by_context.values())) == 1,
           "%r has different translations by context: %s" % (source, by_context))
    return next(iter(by_context.values()))


# Qt's own texts as Qt's catalogue (qtbase_ko.qm) has them in Korean: a message box's button, the
# items of a line edit's context menu (as a reader names them, the access key's mark dropped).
QT_KOREAN = {"OK": "확인", "Undo": "실행 취소", "Select All": "모두 선택"}


def qt(text):
    return QT_KOREAN[text] if KOREAN else text


def item_name(source, context=None):
    """A menu item's name as a reader says it: without its access key and shortcut."""
    return t(source, context).split("\t")[0].replace("&", "")


# The design's own texts, which Korean shows as they stand, English or not: every text of the
# Korean catalogue that is its own translation, also as a menu item's name.
DESIGN_TEXTS = sorted({variant for source, by_context in KOREAN_TEXTS.items()
                       for text in by_context.values() if text == source and
                       re.search("[A-Za-z]", source)
                       for variant in (source, source.split("\t")[0].replace("&", ""))},
                      key=len, reverse=True)
# Names, which no language translates.
NAMES = ["Veltrix Terminal", "Veltrix Inc.", "Veltrix"]
# Two English words in a row (each with a small letter, so COM203, RX, XON/XOFF and hex digits are
# no words), the mark of an English sentence or phrase.
ENGLISH_WORDS = re.compile(r"(?<![A-Za-z0-9])[A-Za-z][a-z]+(?:'[a-z]+)?[ ,]+[A-Za-z][a-z]+"
                           r"(?![A-Za-z0-9])")


def english_in(said):
    """The first English phrase in what a reader says that is none of the design's texts."""
    for text in DESIGN_TEXTS + NAMES:
        said = re.sub(r"(?<![A-Za-z])%s(?![A-Za-z])" % re.escape(text), " | ", said)
    found = ENGLISH_WORDS.search(said)
    return found.group(0) if found else None
# Roles whose objects a reader announces by name; a combo box says its current item as its name
# (Qt on Linux), what it is for comes from its label or its description.
NAMED_ROLES = {"push button", "check box", "radio button", "text", "table", "label", "image",
               "menu item", "animation", "toggle button"}


def said_by(acc):
    """Everything a reader can say of the object: its name, description and text."""
    said = [acc.get_name() or "", acc.get_description() or ""]
    try:
        said.append(text_of(acc))
    except (GLib_Error, NotImplementedError, TypeError):
        pass
    return " ".join(said)


def check_language(window, what):
    """Nothing in the window says a word of Korean in English, nor an English phrase in Korean
    (Qt's own windows, whose names are Qt's affair)."""
    for acc in walk(window):
        if ENGLISH:
            expect(not HANGUL.search(said_by(acc)), "%s: a %s says '%s' in English" %
                   (what, acc.get_role_name(), said_by(acc)))
        if KOREAN:
            phrase = english_in(said_by(acc))
            expect(phrase is None, "%s: a %s says '%s' in Korean (English: '%s')" %
                   (what, acc.get_role_name(), said_by(acc), phrase))


def check_names(window, what, decoration=(), own_words=()):
    """Every showing control of the window has a name a reader can say, no two controls of one
    kind the same name, and a read-only text does not claim to be editable as well; in English
    nothing in the window says a word of Korean, in Korean no English phrase but the design's
    (own_words: the (role, name) of controls whose text is the design's as a whole)."""
    seen = set()
    for acc in walk(window):
        role = acc.get_role_name()
        if ENGLISH:
            expect(not HANGUL.search(said_by(acc)),
                   "%s: a %s says '%s' in English" % (what, role, said_by(acc)))
        if KOREAN and (role, acc.get_name()) not in own_words:
            phrase = english_in(said_by(acc))
            expect(phrase is None, "%s: a %s says '%s' in Korean (English: '%s')" %
                   (what, role, said_by(acc), phrase))
        if not has(acc, "SHOWING"):
            continue
        expect(not (has(acc, "READ_ONLY") and has(acc, "EDITABLE")),
               "%s: the %s '%s' is read-only and editable at once" % (what, role, acc.get_name()))
        if role in NAMED_ROLES and acc.get_name().strip() and role not in ("label", "image"):
            expect((role, acc.get_name()) not in seen,
                   "%s: two of the %ss are named '%s'" % (what, role, acc.get_name()))
            seen.add((role, acc.get_name()))
        if role == "combo box":
            expect(label_of(acc) or acc.get_description(),
                   "%s: the combo box showing '%s' says nowhere what it is for" %
                   (what, acc.get_name()))
        elif role in NAMED_ROLES and not acc.get_name().strip():
            parent = acc.get_parent()
            if (role, parent.get_role_name() if parent else "") in decoration:
                continue
            expect(False, "%s: a %s without a name (in a %s)" %
                   (what, role, parent.get_role_name() if parent else "nothing"))


def read_box(app, caption, text, icon):
    """The message box with this caption says text (its start) with this icon; OK closes it."""
    alert = window(app, "alert", caption)
    check_names(alert, "the box '%s'" % caption)
    need(alert, "image", t(icon, "MessageBox"))
    wait_for("the box '%s' saying '%s'" % (caption, text),
             lambda: any(acc.get_role_name() == "label" and acc.get_name().startswith(text)
                         for acc in walk(alert)))
    act(need(alert, "push button", qt("OK")), "Press")
    gone(app, "alert", caption)


def main_window(app):
    main = window(app, "dialog", "Veltrix  Inc. - ")
    check_names(main, "main window")
    expected = [("push button", "Connection", {"ENABLED": True}),
                ("check box", "Periodic", {"ENABLED": False, "CHECKED": False}),
                ("radio button", "TX ASCII", {"CHECKED": False}),
                ("radio button", "TX HEX", {"CHECKED": True}),
                ("radio button", "RX HEX", {"CHECKED": True}),
                ("text", t("Period [ms]"), {"EDITABLE": True}),
                ("text", t("Port state"), {"READ_ONLY": True, "EDITABLE": False}),
                ("text", t("RX pane"), {"READ_ONLY": True, "MULTI_LINE": True, "EDITABLE": False}),
                ("text", t("TX pane"), {"READ_ONLY": True, "MULTI_LINE": True, "EDITABLE": False}),
                ("text", t("TX data"), {"EDITABLE": True, "READ_ONLY": False})]
    for role, name, wanted in expected:
        acc = need(main, role, name)
        for state, value in wanted.items():
            expect(has(acc, state) == value, "%s '%s': %s should be %s" % (role, name, state, value))
    expect(text_of(need(main, "text", t("Period [ms]"))) == "1000", "the period field's text")
    expect(text_of(need(main, "text", t("Port state"))) == "Port Closed", "the port state's text")
    expect(label_of(need(main, "text", "Rates")) == "Rates", "the rate field has no label")

    # The TX radios through the bus switch the edit's notation, as a click does.
    tx = need(main, "text", t("TX data"))
    set_text(tx, "41 42")
    act(need(main, "radio button", "TX ASCII"), "Toggle")
    wait_for("the TX edit in ASCII", lambda: text_of(tx) == "AB" and
             has(find(main, "radio button", "TX ASCII"), "CHECKED"))
    act(need(main, "radio button", "TX HEX"), "Toggle")
    wait_for("the TX edit back in hex", lambda: text_of(tx) == "41 42")
    return main


def fail_to_connect(app, main):
    """The highest port is /dev/null: the box says the connection failed, and why."""
    act(need(main, "push button", "Connection"), "Press")
    settings = window(app, "dialog", "Serial Configuration")
    act(choose_port(settings, BAD_PORT, "End"), "Press")
    read_box(app, "COM " + BAD_PORT, says("failed"), "Error")
    need(main, "push button", "Connection")


def connect(app, main):
    act(need(main, "push button", "Connection"), "Press")
    settings = window(app, "dialog", "Serial Configuration")
    check_names(settings, "Serial Configuration")
    for name in ("Port", "Rates", "Data", "Parity", "stop"):
        expect(any(acc.get_role_name() == "combo box" and label_of(acc) == name
                   for acc in walk(settings)), "no combo box labelled '%s'" % name)
    connect_button = need(settings, "push button", "Connect")
    expect(has(connect_button, "IS_DEFAULT"), "Connect is not the default button")
    # End picks the last port (the failed one), Up the simulator's before it.
    act(choose_port(settings, PORT, "End", "Up"), "Press")
    box = window(app, "alert", "COM " + PORT)
    check_names(box, "the connection message")
    need(box, "image", t("Warning", "MessageBox"))  # the window's own icon for this message
    expect(find(box, "label", says("connected")) is not None,
           "the connection message says something else")
    act(need(box, "push button", qt("OK")), "Press")
    gone(app, "alert", "COM " + PORT)
    wait_for("the port state",
             lambda: text_of(need(main, "text", t("Port state"))) == "COM " + PORT)
    need(main, "push button", "Disconnect")
    expect(has(need(main, "check box", "Periodic"), "ENABLED"), "Periodic stays disabled")


def send_and_clear(main):
    set_text(need(main, "text", t("TX data")), "41 42 43")
    act(need(main, "push button", "SEND"), "Press")
    rx = need(main, "text", t("RX pane"))
    wait_for("the echo in the RX pane", lambda: text_of(rx) == "41 42 43 ")
    focus_x_window(main.get_name())
    # The pane's context menu, opened from the keyboard, is the pane's last child.
    Atspi.Component.grab_focus(rx)
    wait_for("the RX pane focused", lambda: has(rx, "FOCUSED"))
    key("Menu")
    menu = wait_for("the pane's context menu",
                    lambda: next((c for c in children(rx) if c.get_role_name() == "popup menu"),
                                 None))
    items = [c.get_name() for c in children(menu) if c.get_role_name() == "menu item"]
    expect(items[:3] == [item_name("Copy\tCtrl+C"), item_name("Select All\tCtrl+A"), "Clear"],
           "the context menu holds %s" % items)
    act(next(c for c in children(menu) if c.get_name() == "Clear"), "Press")
    wait_for("the RX pane cleared", lambda: text_of(rx) == "")
    edit_menu(main)




def edit_menu(main):
    """Qt's context menu of the TX edit, opened from the keyboard, is the edit's last child: its
    items are read and chosen over the bus, and it goes when it closes."""
    tx = need(main, "text", t("TX data"))
    set_text(tx, "41 42")
    Atspi.Component.grab_focus(tx)
    wait_for("the TX edit focused", lambda: has(tx, "FOCUSED"))
    key("Menu")
    menu = wait_for("the TX edit's context menu",
                    lambda: next((c for c in children(tx) if c.get_role_name() == "popup menu"),
                                 None))
    expect(has(menu, "SHOWING"), "the TX edit's context menu is not showing")
    check_language(menu, "the TX edit's context menu")
    items = [c.get_name() for c in children(menu) if c.get_role_name() == "menu item"]
    undo, select_all = qt("Undo"), qt("Select All")
    expect(items and items[0].startswith(undo) and any(i.startswith(select_all) for i in items),
           "the TX edit's context menu holds %s" % items)
    act(next(c for c in children(menu) if c.get_name().startswith(select_all)), "Press")
    wait_for("the TX edit's text selected through the menu",
             lambda: Atspi.Text.get_n_selections(tx) == 1 and
             Atspi.Text.get_selection(tx, 0).end_offset == 5)
    wait_for("the context menu gone from the edit",
             lambda: not any(c.get_role_name() == "popup menu" for c in children(tx)))


def multi_data(app, main):
    act(need(main, "check box", "Multi-Data"), "Toggle")
    insert = need(main, "push button", "Insert")
    table = need(main, "table", t("Multi-Data list"))
    act(insert, "Press")
    tx_data = window(app, "dialog", "TX DATA")
    check_names(tx_data, "TX DATA")
    expect(any(acc.get_role_name() == "combo box" and acc.get_description() == t("Notation")
               for acc in walk(tx_data)), "the notation box says nowhere what it is for")
    # An empty packet is refused, and TX DATA stays for the bytes.
    act(need(tx_data, "push button", "OK"), "Press")
    read_box(app, "veltrix-terminal", "You must have one more data.", "Warning")
    set_text(need(tx_data, "text", t("Packet")), "01 02")
    act(need(tx_data, "push button", "OK"), "Press")
    gone(app, "dialog", "TX DATA")
    # A reader holds on to what it found: the row's box stays the same object while it is
    # ticked and unticked, and reads its state each time.
    row_name = t("Send row %1").replace("%1", "1")
    row = need(table, "check box", row_name, showing=False)
    expect(not has(row, "CHECKED"), "a new row is ticked")
    # Update wants one ticked row; the notation stays while the list is what is sent.
    act(need(main, "push button", "Update"), "Press")
    read_box(app, "veltrix-terminal", "You must check only one.", "Warning")
    act(need(main, "radio button", "TX ASCII"), "Toggle")
    read_box(app, "Warning", says("multi-packet"), "Warning")
    for ticked in (True, False, True):
        act(row, "Toggle")
        wait_for("row 1 %s" % ("ticked" if ticked else "unticked"),
                 lambda: has(row, "CHECKED") == ticked)
        expect(row.get_name() == row_name, "the held row box now reads '%s'" % row.get_name())
    values = [c.get_name() for c in walk(table) if c.get_role_name() == "table cell"]
    expect(any(v.strip() == "01 02" for v in values), "the row reads %s" % values)
    # A second row: the first row's box is still the first row's.
    act(insert, "Press")
    tx_data = window(app, "dialog", "TX DATA")
    set_text(need(tx_data, "text", t("Packet")), "03")
    act(need(tx_data, "push button", "OK"), "Press")
    gone(app, "dialog", "TX DATA")
    need(table, "check box", t("Send row %1").replace("%1", "2"), showing=False)
    expect(row.get_name() == row_name and has(row, "CHECKED"),
           "the held row box reads '%s' after a row came" % row.get_name())
    act(need(main, "check box", "Multi-Data"), "Toggle")
    wait_for("the list hidden", lambda: not has(table, "SHOWING"))


def about(app, main):
    act(need(main, "menu item", "About...", showing=False), "Press")
    box = window(app, "dialog", "Veltrix Terminal")
    # The history is the design's own text, in the design's English, in every language.
    check_names(box, "About", decoration={("image", "filler")},
                own_words={("text", t("History"))})
    expect("2005" in text_of(need(box, "text", t("History"))), "the history reads nothing")
    act(need(box, "push button", "OK"), "Press")
    gone(app, "dialog", "Veltrix Terminal")
    # The window menu (Alt+Space) is the window's last child, closed or open, and its About
    # item opens the same box.
    menu = children(main)[-1]
    expect(menu.get_role_name() == "popup menu" and menu.get_name() == t("Window menu"),
           "the main window's last child is a %s '%s'" % (menu.get_role_name(), menu.get_name()))
    check_language(menu, "the window menu")
    items = [c.get_name() for c in children(menu) if c.get_role_name() == "menu item"]
    about_item = item_name("Veltrix Terminal INFO(&A)...")
    expect(items[-1] == about_item and item_name("&Close\tAlt+F4") in items,
           "the window menu holds %s" % items)
    act(children(menu)[-1], "Press")
    box = window(app, "dialog", "Veltrix Terminal")
    expect("2005" in text_of(need(box, "text", t("History"))), "the history reads nothing")
    act(need(box, "push button", "OK"), "Press")
    gone(app, "dialog", "Veltrix Terminal")


def field(label, side):
    """A register's write or read field as a reader names it."""
    return t("%1 " + side).replace("%1", label)


def wireless(app, main):
    act(need(main, "menu item", "Wireless UART", showing=False), "Press")
    dlg = window(app, "dialog", ":: Wireless UART ::")
    check_names(dlg, "Wireless UART")
    expect(text_of(need(dlg, "text", field("Channel", "write"))) == "19",
           "the channel's write field")
    expect(has(need(dlg, "text", field("Channel", "read")), "READ_ONLY"),
           "the read field is writable")
    # The five reserved OPTION bits are told apart by their bit.
    for bit in range(2, 7):
        for side in ("write", "read"):
            need(dlg, "text", field(t("%1 (bit %2)").replace("%1", "OPTION : reserved")
                                    .replace("%2", str(bit)), side))
    for purpose in (t("Wait for status answers"), t("Device type")):
        expect(any(acc.get_role_name() == "combo box" and acc.get_description() == purpose
                   for acc in walk(dlg)), "no combo box says '%s'" % purpose)
    need(dlg, "image", t("Busy indicator"))
    # Tools > Module Profile serves the open window; Stop only while a Write All runs.
    for item in ("Save Profile...", "Load Profile...", "Write All", "Write All and Verify",
                 "Stop Write All"):
        acc = need(main, "menu item", t(item), showing=False)
        expect(has(acc, "ENABLED") == (item != "Stop Write All"),
               "Module Profile > %s is %s" % (item, "enabled" if has(acc, "ENABLED") else
                                              "disabled"))
    # Nothing read yet: Save Profile says so instead of saving an empty profile.
    act(need(main, "menu item", t("Save Profile..."), showing=False), "Press")
    read_box(app, t("Warning", "ProfileMenu"), t("No register has been read yet: use Start READ-ALL "
                                                 "(or READ) first, then save."),
             "Warning")
    # The module is still locked: a READ goes unanswered, and the box says so when time is up.
    act(need(dlg, "push button", t("READ %1").replace("%1", "Channel")), "Press")
    read_box(app, "Error", says("no information"), "Error")
    act(need(dlg, "push button", "Enable READ/WRITE"), "Press")
    wait_for("the enable code at the module", lambda: "enable code" in open(SIM_LOG).read())
    # A WRITE with an empty field writes nothing and says what the row needs.
    set_text(need(dlg, "text", field("Channel", "write")), "")
    act(need(dlg, "push button", t("WRITE %1").replace("%1", "Channel")), "Press")
    # A count: the English catalogue's singular form (in C too), the Korean one form.
    needs = "%1 needs %n hexadecimal byte pair(s); nothing was written."
    read_box(app, "Warning",
             t(needs).replace("%1", "Channel").replace("%n", "1") if KOREAN
             else "Channel needs 1 hexadecimal byte pair; nothing was written.", "Warning")
    act(need(dlg, "push button", "Close"), "Press")
    gone(app, "dialog", ":: Wireless UART ::")


LINE_ITEMS = [t(item, "LineMenu") for item in
              ("Keep device setting", "None", "RTS/CTS", "XON/XOFF", "DTR", "RTS", "Send Break")]
FLOW_ITEMS = LINE_ITEMS[:4]
KEEP, XON_XOFF, SEND_BREAK = LINE_ITEMS[0], LINE_ITEMS[3], LINE_ITEMS[6]
# A reader says "radio button" for a choice of flow control and "check box" for a line, with
# "checked" or "not checked".
LINE_ROLES = {"flow": "radio button", "line": "check box", "command": "menu item"}


def line_role(name):
    return LINE_ROLES["flow" if name in FLOW_ITEMS else "command" if name == SEND_BREAK else
                      "line"]


def line_item(main, name):
    return wait_for("the Line menu's item '%s'" % name,
                    lambda: next((acc for acc in walk(main) if acc.get_name() == name and
                                  acc.get_role_name() in LINE_ROLES.values()), None))


def line_menu_states(main, connected):
    """Every item of the Line menu with its role, checked and enabled state."""
    seen = {}
    for name in LINE_ITEMS:
        acc = line_item(main, name)
        seen[name] = (acc.get_role_name(), has(acc, "CHECKED"), has(acc, "ENABLED"))
    # Before a connection everything can be chosen for the next one but the break; on the
    # simulator's pseudo-terminal the items of the modem lines are disabled.
    modem = ("DTR", "RTS", "RTS/CTS", SEND_BREAK)
    for name, (role, checked, enabled) in seen.items():
        want_enabled = name not in modem if connected else name != SEND_BREAK
        expect(enabled == want_enabled, "Line > %s: enabled %s, should be %s (%s)" %
               (name, enabled, want_enabled, "connected" if connected else "not connected"))
        expect(role == line_role(name), "Line > %s: a %s, should be a %s" %
               (name, role, line_role(name)))
    return seen


def line_menu(app, main, connected):
    seen = line_menu_states(main, connected)
    flow = [name for name in FLOW_ITEMS if seen[name][1]]
    expect(flow == [KEEP], "the flow control checked is %s" % flow)
    expect(seen["DTR"][1] and seen["RTS"][1], "DTR and RTS are not raised by default")
    if not connected:
        return
    # With the mouse: the menu bar's Line, then Flow control, then XON/XOFF.
    line = t("Line")
    bar_item = need(main, "menu", line, showing=True) if find(main, "menu", line) else \
        need(main, "menu item", line)
    focus_x_window(main.get_name())
    click_at(bar_item)
    flow_menu = wait_for("the Flow control item shown",
                         lambda: next((acc for acc in walk(main) if acc.get_name() ==
                                       t("Flow control") and has(acc, "SHOWING")), None))
    click_at(flow_menu)
    xon = wait_for("XON/XOFF shown", lambda: next(
        (acc for acc in walk(main) if acc.get_name() == XON_XOFF and has(acc, "SHOWING")),
        None))
    click_at(xon)
    wait_for("XON/XOFF checked by the click", lambda: has(line_item(main, XON_XOFF), "CHECKED")
             and not has(line_item(main, KEEP), "CHECKED"))
    # Over the bus: back to the device's own setting.
    act(line_item(main, KEEP), "Press")
    wait_for("Keep device setting checked through the bus",
             lambda: has(line_item(main, KEEP), "CHECKED") and
             not has(line_item(main, XON_XOFF), "CHECKED"))
    # The modem-line items say why they are disabled.
    why = line_item(main, "DTR").get_description()
    expect(why == t("This device has no modem lines."), "DTR's description says '%s'" % why)


def session_log(app, main):
    """File > Start Log... and Stop Log over the bus: Qt's file dialog read and driven, the
    status field showing the log, and the text log holding what went over the line."""
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "session.log")
    start = need(main, "menu item", t("Start Log..."), showing=False)
    stop = need(main, "menu item", t("Stop Log"), showing=False)
    expect(has(start, "ENABLED") and not has(stop, "ENABLED"),
           "before logging: Start Log... enabled, Stop Log not")
    act(start, "Press")
    dialog = window(app, "dialog", t("Start Log"))
    # A save dialog starts in its file name field.
    name = wait_for("the file name field",
                    lambda: next((acc for acc in walk(dialog) if acc.get_role_name() == "text" and
                                  has(acc, "EDITABLE") and has(acc, "FOCUSED")), None))
    formats = [acc.get_name() for acc in walk(dialog) if acc.get_role_name() == "combo box"]
    expect(t("Text log (*.log)") in formats, "the dialog's lists: %s" % formats)
    check_language(dialog, "Qt's file dialog")
    set_text(name, path)
    focus_x_window(t("Start Log"))
    key("Return")
    gone(app, "dialog", t("Start Log"))
    wait_for("Stop Log enabled", lambda: has(stop, "ENABLED") and not has(start, "ENABLED"))
    # The field is narrow: its text gives the name whole (the folder gives way), its
    # description has the whole path.
    wait_for("the status field naming the log",
             lambda: any(acc.get_role_name() == "text" and
                         acc.get_description() == t("Logging to %1").replace("%1", path) and
                         "session.log " in text_of(acc) for acc in walk(main)))

    set_text(need(main, "text", t("TX data")), "41 0D 0A")
    act(need(main, "push button", "SEND"), "Press")
    rx = need(main, "text", t("RX pane"))
    wait_for("the echo in the RX pane", lambda: text_of(rx).endswith("41 0D 0A "))
    act(stop, "Press")
    wait_for("Start Log... enabled again", lambda: has(start, "ENABLED"))

    def logged():
        with open(path, encoding="utf-8") as log:
            return log.read()
    text = wait_for("the log closed", lambda: "--  log stopped\n" in logged() and logged())
    lines = text.splitlines()
    events = [line[28:] for line in lines if line[24:28] == "--  "]
    expect(events[0] == "log started, COM%s open at 9600 8N1" % PORT and
           events[-1] == "log stopped", "the log's events: %s" % events)
    sent = [line for line in lines if line[24:28] == "TX  "]
    got = [line for line in lines if line[24:28] == "RX  "]
    expect([line[28:] for line in sent] == ["41 0D 0A  A.."], "the log's TX lines: %s" % sent)
    expect([line[28:] for line in got] == ["41 0D 0A  A.."], "the log's RX lines: %s" % got)


def start_log(app, main, path):
    act(need(main, "menu item", t("Start Log..."), showing=False), "Press")
    dialog = window(app, "dialog", t("Start Log"))
    name = wait_for("the file name field",
                    lambda: next((acc for acc in walk(dialog) if acc.get_role_name() == "text" and
                                  has(acc, "EDITABLE") and has(acc, "FOCUSED")), None))
    set_text(name, path)
    focus_x_window(t("Start Log"))
    key("Return")
    gone(app, "dialog", t("Start Log"))


def send_echoed(main, hex_text):
    set_text(need(main, "text", t("TX data")), hex_text)
    act(need(main, "push button", "SEND"), "Press")
    rx = need(main, "text", t("RX pane"))
    wait_for("the echo of %s in the RX pane" % hex_text,
             lambda: text_of(rx).endswith(hex_text + " "))


def pipe_log(app, main):
    """Start Log onto a named pipe that nobody reads: the window goes on answering the bus and
    its status field names the pipe; a reader that comes gets the log; one that exits ends the
    log with one box, and the program and its connection go on (no SIGPIPE)."""
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "session.fifo")
    os.mkfifo(path)
    start_log(app, main, path)
    field = wait_for("the status field naming the pipe",
                     lambda: next((acc for acc in walk(main) if acc.get_role_name() == "text" and
                                   "session.fifo " in text_of(acc)), None))
    for _ in range(10):
        began = time.monotonic()
        text_of(field)
        took = time.monotonic() - began
        expect(took < 1.0, "the window took %.1f s to answer while nobody read the pipe" % took)
        time.sleep(0.05)

    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    got = bytearray()

    def read_pipe():
        try:
            got.extend(os.read(reader, 65536))
        except BlockingIOError:
            pass
        return got
    send_echoed(main, "42")
    wait_for("the log in the pipe", lambda: b"RX  42  B\n" in read_pipe())
    os.close(reader)
    send_echoed(main, "43")
    read_box(app, t("Log"), t("Logging to %1 stopped: %2.\nBytes written to the file: %3.")
             .split("%2")[0].replace("%1", path), "Error")
    send_echoed(main, "44")
    expect(text_of(need(main, "text", t("Port state"))) != "Port Closed", "the port closed")
    os.unlink(path)


def disconnect(app, main):
    act(need(main, "push button", "Disconnect"), "Press")
    box = wait_for("the disconnect message",
                   lambda: next((w for w in children(app) if w.get_role_name() == "alert" and
                                 has(w, "SHOWING")), None))
    check_names(box, "the disconnect message")
    need(box, "image", t("Error", "MessageBox"))
    expect(find(box, "label", says("disconnected")) is not None,
           "the disconnect message says something else")
    act(need(box, "push button", qt("OK")), "Press")
    wait_for("the port closed",
             lambda: text_of(need(main, "text", t("Port state"))) == "Port Closed")


def main():
    # A call the program does not answer fails in seconds rather than hanging the test.
    Atspi.set_timeout(5000, 15000)
    app = wait_for("the program on the accessibility bus", the_program, 30)
    app.set_cache_mask(Atspi.Cache.NONE)
    main_win = main_window(app)
    line_menu(app, main_win, connected=False)
    fail_to_connect(app, main_win)
    connect(app, main_win)
    line_menu(app, main_win, connected=True)
    send_and_clear(main_win)
    session_log(app, main_win)
    pipe_log(app, main_win)
    multi_data(app, main_win)
    about(app, main_win)
    wireless(app, main_win)
    disconnect(app, main_win)
    print("accessibility: every window read and driven over the bus (%s)" % LANGUAGE)


if __name__ == "__main__":
    try:
        main()
    except (Fault, GLib_Error) as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        sys.exit(1)
