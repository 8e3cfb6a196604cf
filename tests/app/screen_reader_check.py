"""A screen reader's view of the real program over AT-SPI.

Starts a private D-Bus session with the accessibility bus, an X server of its own and the
program with Qt's AT-SPI bridge on; gets past the station window and the log question with real
keys; then reads the main window as Orca would: every entry field an editable text with a name
of its own, the focused call field named as the call, and the bearing of a typed call in the
name and description of its result. Everything it started is ended, whatever happens.

Usage: screen_reader_check.py TOPBAND WORKING_FOLDER
"""

import os
import signal
import subprocess
import sys
import time

ENTRY_FIELDS = {"Call", "Report received", "Section", "Report sent", "Country"}
STEP_SECONDS = 15


def wait_for(what, probe, seconds=STEP_SECONDS):
    """Polls `probe` until it returns something true; fails the check after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


class Session:
    """The processes of the check, each ended by its own id."""

    def __init__(self):
        self.processes = []

    def start(self, command, **options):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def end(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def start_session_bus(session):
    bus = session.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise AssertionError("the session bus did not start")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    # Qt joins the accessibility bus only when it is already running: ask for its address, which
    # starts it.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL, timeout=STEP_SECONDS)


def start_x_server(session):
    read_end, write_end = os.pipe()
    session.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                  pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        raise AssertionError("the X server did not start")
    os.environ["DISPLAY"] = ":" + number


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=STEP_SECONDS, stdout=subprocess.DEVNULL)


def answer_window(title, *keys):
    """Gives the keyboard to the window called `title` and presses `keys`: text, or key names."""
    xdotool("search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync")
    for key in keys:
        if key.startswith("key:"):
            xdotool("key", "--clearmodifiers", key[4:])
        else:
            xdotool("type", "--delay", "20", key)


def descendants(root):
    for child in root:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def main_window(pyatspi):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "topband":
                continue
            for window in app:
                if window is not None and window.name.startswith("Topband"):
                    return window
        return None

    return wait_for("the main window on the accessibility desktop", find)


def check_entry_fields(pyatspi, window):
    fields = [o for o in descendants(window) if o.getRole() == pyatspi.ROLE_TEXT]
    names = [f.name for f in fields]
    for field in fields:
        if not field.getState().contains(pyatspi.STATE_EDITABLE):
            raise AssertionError(f"the text field {field.name!r} is not editable")
    if "" in names or len(set(names)) != len(names):
        raise AssertionError(f"the fields need names of their own: {names}")
    if not ENTRY_FIELDS <= set(names):
        raise AssertionError(f"entry fields missing from {names}")
    return fields


def focused_field(pyatspi, fields):
    focused = [f for f in fields if f.getState().contains(pyatspi.STATE_FOCUSED)]
    return focused[0] if len(focused) == 1 else None


def check_bearing(pyatspi, window):
    def bearing():
        for o in descendants(window):
            if o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith("Bearing, ") and o.description.strip():
                return o
        return None

    label = wait_for("the bearing of the typed call", bearing)
    if label.name != "Bearing, " + " ".join(label.description.split()):
        raise AssertionError(f"the bearing is named {label.name!r} and described {label.description!r}")
    return label


def run(session, topband, folder):
    import pyatspi  # Debian's, imported once the private session bus above is the one to use

    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    session.start([topband, "--workdir", folder], env=environment)
    # Done twice: a new station without country or position first hears that bearings will be wrong.
    answer_window("Amateur Station", "W1XYZ", "key:Tab", "EMA", "key:Return", "key:Return")
    answer_window("Open existing log", "key:alt+y")
    window = main_window(pyatspi)
    # With no window manager nothing gives the main window the keyboard once the questions close.
    answer_window("^Topband")
    fields = check_entry_fields(pyatspi, window)
    call = wait_for("the focus in a field", lambda: focused_field(pyatspi, fields))
    if "Call" not in call.name:
        raise AssertionError(f"the call field, which has the focus, is named {call.name!r}")
    print(f"focused field: {call.name!r}, role {call.getRoleName()}")
    answer_window("^Topband", "G3XYZ")
    label = check_bearing(pyatspi, window)
    country = next(o for o in descendants(window) if o.getRole() == pyatspi.ROLE_TEXT and o.name == "Country")
    text = country.queryText().getText(0, -1)
    if text != "England":
        raise AssertionError(f"the country field holds {text!r}")
    print(f"result: {label.name!r}, described {label.description!r}; country field: {text!r}")


def end_on_signal(number, frame):
    raise SystemExit(f"ended by signal {number}")


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, end_on_signal)
    session = Session()
    try:
        start_session_bus(session)
        start_x_server(session)
        run(session, sys.argv[1], sys.argv[2])
    except AssertionError as failure:
        print(f"screen reader check failed: {failure}")
        sys.exit(1)
    finally:
        session.end()
    print("the screen reader finds every field and result")
