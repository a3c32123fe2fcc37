#!/usr/bin/python3
"""Drives the real Orvessa window with the keyboard (xdotool) while an AT-SPI
client (pyatspi) records what a screen reader would be told.

Started by tools/atspi-walk.sh, which provides the display, the session bus,
the accessibility bus and a window manager. Every command's outcome must
arrive as a notification becoming showing (what Orca speaks for a notification
whatever has the focus), every title change as the frame's new name, and every
irreversible question must keep everything on Enter and on Escape.

Usage: atspi-walk.py PROGRAM DATA_DIR
Exit status 0 when every step saw what it waited for.
"""

import glob
import os
import sqlite3
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

PROGRAM, DATA_DIR = sys.argv[1], sys.argv[2]
TIMEOUT = float(os.environ.get("ATSPI_WALK_TIMEOUT", "15"))

events = []  # (seconds since start, type, role, name, detail1, any_data)
changed = threading.Condition()
started = time.monotonic()
failures = []
say_lock = threading.Lock()


def say(text):
    with say_lock:
        print(text, flush=True)


def describe(value):
    if isinstance(value, str):
        return repr(value)
    try:
        return "<%s %r>" % (value.getRoleName(), value.name)
    except Exception:
        return repr(value)


def on_event(e):
    try:
        if e.host_application is None or "orvessa" not in (e.host_application.name or "").lower():
            return
        role = e.source.getRoleName()
        name = e.source.name
    except Exception:
        return
    t = e.type
    # The window shows every widget once; only what a screen reader would
    # speak for a showing state is worth a line.
    if t.startswith("object:state-changed:showing") and role not in ("notification", "alert", "dialog"):
        return
    if t.startswith("object:property-change:accessible-name") and role not in ("frame", "notification", "label"):
        return
    if t.startswith("object:state-changed:focused") and not e.detail1:
        return
    line = (time.monotonic() - started, t, role, name, e.detail1, describe(e.any_data))
    with changed:
        events.append(line)
        changed.notify_all()
    say("  %6.2f  %-45s %-13s %-60r detail1=%s any_data=%s" % line)


def wait_for(mark, what, pred):
    """The first event after `mark` that `pred` accepts, else a failure."""
    deadline = time.monotonic() + TIMEOUT
    with changed:
        while True:
            for ev in events[mark:]:
                if pred(ev):
                    return ev
            left = deadline - time.monotonic()
            if left <= 0:
                failures.append(what)
                say("FAILED: no %s" % what)
                return None
            changed.wait(left)


def notification(ev):
    return ev[1] == "object:state-changed:showing" and ev[2] == "notification" and ev[4] == 1


def frame_named(ev):
    return ev[1] == "object:property-change:accessible-name" and ev[2] == "frame"


def activated(role):
    return lambda ev: ev[1] == "window:activate" and ev[2] == role


def in_main(fn):
    """Runs `fn` on the GLib thread, where pyatspi may be called."""
    done = threading.Event()
    out = []

    def run():
        try:
            out.append(fn())
        finally:
            done.set()
        return False

    GLib.idle_add(run)
    done.wait(TIMEOUT)
    return out[0] if out else None


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and "orvessa" in (a.name or "").lower():
            return a
    return None


def focus(name):
    """Puts the focus on the named control, as Tab would."""
    def grab():
        a = app()
        found = pyatspi.findDescendant(a, lambda o: o.name == name and o.getState().contains(pyatspi.STATE_FOCUSABLE))
        return bool(found) and found.queryComponent().grabFocus()
    if not in_main(grab):
        failures.append("focus on %s" % name)
        say("FAILED: cannot focus %s" % name)
    time.sleep(0.3)


def tab_to_grid(start):
    """From the named control, Tab until a grid takes the focus: tables
    cannot be given the focus through AT-SPI in this Qt."""
    focus(start)
    for _ in range(12):
        mark = len(events)
        key("Tab")
        time.sleep(0.3)
        with changed:
            if any(ev[1] == "object:state-changed:focused" and ev[2] in ("table", "table cell") for ev in events[mark:]):
                return True
    failures.append("Tab to the grid after %s" % start)
    say("FAILED: no grid after %s" % start)
    return False


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *keys], check=True)


def menu(opener, item):
    """Opens a menu with its Alt key and, once it shows, takes an item."""
    mark = len(events)
    key(opener)
    if wait_for(mark, "menu after %s" % opener,
                lambda ev: ev[1] == "object:state-changed:focused" and ev[2] == "menu item"):
        time.sleep(0.4)
    key(item)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def database():
    files = glob.glob(os.path.join(DATA_DIR, "**", "*.db"), recursive=True)
    return files[0] if files else None


def count(table):
    with sqlite3.connect("file:%s?mode=ro" % database(), uri=True) as db:
        return db.execute("SELECT COUNT(*) FROM %s" % table).fetchone()[0]


def step(title, act, expect=notification, what="notification"):
    say("\n== %s" % title)
    mark = len(events)
    act()
    ev = wait_for(mark, "%s after: %s" % (what, title), expect)
    if ev:
        say("HEARD (%s): %s" % (ev[1], ev[3]))
    time.sleep(0.5)
    return ev


def refuses(title, ask, table):
    """The question keeps everything on Enter and on Escape."""
    for answer in ("Return", "Escape"):
        before = count(table)
        say("\n== %s: the question answered with %s" % (title, answer))
        mark = len(events)
        ask()
        box = wait_for(mark, "question for %s" % title, lambda ev: ev[1] == "window:activate" and ev[2] != "frame")
        if box:
            say("ASKED: %s" % box[3])
        mark = len(events)
        key(answer)
        wait_for(mark, "window back after %s" % answer, activated("frame"))
        time.sleep(0.5)
        after = count(table)
        verdict = "kept" if after == before else "DELETED"
        say("%s: %s rows %d -> %d: %s" % (answer, table, before, after, verdict))
        if after != before:
            failures.append("%s on %s" % (answer, title))


def confirm_yes(ask):
    mark = len(events)
    ask()
    wait_for(mark, "question", lambda ev: ev[1] == "window:activate" and ev[2] != "frame")
    key("alt+y")


def dialog_then(keys_in_dialog, opener):
    def act():
        mark = len(events)
        opener()
        if wait_for(mark, "dialog", lambda ev: ev[1] == "window:activate" and ev[2] != "frame"):
            time.sleep(0.5)
            keys_in_dialog()
    return act


def walk():
    say("\n== start with Sample 2")
    proc = subprocess.Popen([PROGRAM, "--open", "Sample 2"])
    wait_for(0, "the window", activated("frame"))
    wait_for(0, "the title Sample 2", lambda ev: frame_named(ev) and "Sample 2" in ev[3])
    time.sleep(1.5)

    step("pledge money 250 typed, Enter", lambda: (focus("Pledge money"), key("ctrl+a"), type_text("250"), key("Return")))
    # Qt's combo box takes no focus through AT-SPI; Shift+Tab from the pledge.
    step("payoff strategy, Down", lambda: (focus("Pledge money"), key("shift+Tab", "Down")))

    def add_debt():
        focus("Creditor name")
        type_text("Store card")
        for field, value in (("APR", "24"), ("Balance", "1500"), ("Payment", "60")):
            focus(field)
            key("ctrl+a")
            type_text(value)
        key("Return")
    step("add a debt, Enter", add_debt)

    def update_debt():
        tab_to_grid("Payment")
        key("ctrl+Home", "Return")
        time.sleep(0.3)
        focus("Balance")
        key("ctrl+a")
        type_text("1000")
        key("Return")
    step("update the first debt, Enter", update_debt)

    def ask_delete_debt():
        tab_to_grid("Payment")
        key("ctrl+Home", "Delete")
    refuses("delete debt", ask_delete_debt, "Debts")
    step("delete debt, Yes", lambda: confirm_yes(ask_delete_debt))

    step("add a one-off payment, Enter",
         lambda: (focus("One-off amount"), key("ctrl+a"), type_text("900"), key("Return")))

    def ask_delete_oneoff():
        tab_to_grid("One-off amount")
        key("ctrl+Home", "Delete")
    refuses("delete one-off", ask_delete_oneoff, "OneOffPayments")
    step("delete one-off, Yes", lambda: confirm_yes(ask_delete_oneoff))

    mark = len(events)
    step("Save (Ctrl+S)", lambda: key("ctrl+s"))
    wait_for(mark, "title without the modified mark", lambda ev: frame_named(ev) and "*" not in ev[3])

    mark = len(events)
    step("Save As (Ctrl+Shift+S) Sample 2 copy",
         dialog_then(lambda: (key("ctrl+a"), type_text("Sample 2 copy"), key("Return")), lambda: key("ctrl+shift+s")))
    wait_for(mark, "title Sample 2 copy", lambda ev: frame_named(ev) and "Sample 2 copy" in ev[3])

    step("Date Finder, one month later, Enter", dialog_then(lambda: key("Down", "Return"), lambda: menu("alt+d", "Return")))
    step("Save (Ctrl+S)", lambda: key("ctrl+s"))

    record = dialog_then(lambda: key("Return"), lambda: key("ctrl+r"))
    step("Record Balances (Ctrl+R), OK", record)

    ask_undo = lambda: menu("alt+r", "u")
    refuses("undo latest check-in", ask_undo, "hist_CheckIns")
    step("undo latest check-in, Yes", lambda: confirm_yes(ask_undo))

    step("Record Balances again", record)
    ask_start_over = lambda: menu("alt+r", "s")
    refuses("start over", ask_start_over, "hist_CheckIns")
    step("start over, Yes", lambda: confirm_yes(ask_start_over))


    def open_chooser():
        mark = len(events)
        key("ctrl+o")
        wait_for(mark, "plan chooser", lambda ev: ev[1] == "window:activate" and ev[2] == "dialog")
        time.sleep(0.5)
    open_chooser()
    # The chooser stays open under its question; the frame is not activated
    # in between, so the answer is checked on the chooser's return.
    for answer in ("Return", "Escape"):
        before = count("hist_Plan")
        say("\n== delete saved plan: the question answered with %s" % answer)
        mark = len(events)
        key("Delete")
        box = wait_for(mark, "question for delete saved plan", activated("alert"))
        if box:
            say("ASKED: %s" % box[3])
        mark = len(events)
        key(answer)
        wait_for(mark, "chooser back", activated("dialog"))
        time.sleep(0.5)
        after = count("hist_Plan")
        say("%s: hist_Plan rows %d -> %d: %s" % (answer, before, after, "kept" if after == before else "DELETED"))
        if after != before:
            failures.append("%s on delete saved plan" % answer)
    mark = len(events)
    key("Escape")
    wait_for(mark, "window back", activated("frame"))
    time.sleep(0.5)

    mark = len(events)
    step("New (Ctrl+N)", lambda: key("ctrl+n"))
    wait_for(mark, "title of the new plan", frame_named)
    mark = len(events)
    step("Open (Ctrl+O), Enter", dialog_then(lambda: key("Return"), lambda: key("ctrl+o")))
    wait_for(mark, "title of the plan opened", frame_named)

    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()


def main():
    pyatspi.Registry.registerEventListener(
        on_event,
        "window:activate",
        "object:state-changed:showing",
        "object:state-changed:focused",
        "object:property-change:accessible-name",
    )

    def driver():
        try:
            walk()
        except Exception as e:  # report, and stop the loop all the same
            failures.append("walk: %r" % e)
            say("FAILED: %r" % e)
        finally:
            GLib.idle_add(lambda: pyatspi.Registry.stop())

    threading.Thread(target=driver, daemon=True).start()
    pyatspi.Registry.start()
    print("\n%d events recorded; %s" % (len(events), "all steps heard" if not failures else "FAILED: " + "; ".join(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
