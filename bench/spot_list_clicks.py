"""Clicks on the spot list of the real program while spots arrive, read as a screen reader would.

A private D-Bus session with the accessibility bus, an X server of its own (with openbox when it
is installed), a loopback cluster sending one spot a second, and the program with the Telnet
source and the list display (Options > DX Spotting, Done). Thirty times: the pointer goes to a
row, the call shown under it is read over AT-SPI, the next spot is let in, and the row is clicked
with xdotool; the call field must then hold the call that was under the pointer. Between clicks
the pointer leaves the list and Escape (at 40 ms a key) clears the entry. Prints the count and
exits 1 unless every click entered the call under the pointer.

Usage: spot_list_clicks.py TOPBAND DATA_DIR      (DATA_DIR holds arrlpre2.txt)
"""

import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
import screen_reader_check as desktop  # noqa: E402  the session, bus, X server and window helpers

CLICKS = 30


class Cluster:
    """A cluster on loopback sending one spot line a second to its one client."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.sent = 0
        self.changed = threading.Condition()
        self.running = True
        threading.Thread(target=self.serve, daemon=True).start()

    def line(self, n):
        khz = 1801 + (n * 7) % 190 + 0.1 * (n % 10)
        call = "K%d%c%c%c" % (n % 10, 65 + n % 26, 65 + (n // 26) % 26, 65 + (n // 676) % 26)
        return "DX de W3LPL:%10.1f  %-13sCW 20 dB 25 WPM CQ             %02d%02dZ\r\n" % (
            khz, call, (n // 60) % 24, n % 60)

    def serve(self):
        client, _ = self.listener.accept()
        client.sendall(b"login: ")
        while self.running:
            client.sendall(self.line(self.sent).encode())
            with self.changed:
                self.sent += 1
                self.changed.notify_all()
            time.sleep(1)
        client.close()

    def wait_for_next_spot(self):
        with self.changed:
            seen = self.sent
            self.changed.wait_for(lambda: self.sent > seen, timeout=5)


def prepare_folder(folder, data_dir, port):
    shutil.copy(os.path.join(data_dir, "arrlpre2.txt"), folder)
    files = {
        "160pref.txt": '"W1XYZ"\r\n"EMA"\r\n5\r\n"USA"\r\n71.25\r\n42.5\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n',
        "Log.txt": "",
        "PackSpot.txt": '"9600"\r\n"N"\r\n"8"\r\n"1"\r\n1\r\n"N"\r\n"Telnet"\r\n0\r\n3\r\n0\r\n#TRUE#\r\n"03"\r\n'
                        f'"{port}"\r\n"127.0.0.1"\r\n',
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write(text)


def visible_titles():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"],
                           capture_output=True, text=True, timeout=desktop.STEP_SECONDS)
    return found.stdout.splitlines()


def get_past_questions():
    """Answers the questions of the start (the clock's offset, the station, the log) until the
    main window stands alone."""
    answers = {"Update the Local Time": "key:Return", "Amateur Station": "key:Return",
               "Open existing log": "key:alt+y"}
    end = time.monotonic() + 60
    while time.monotonic() < end:
        titles = visible_titles()
        asked = [question for question in answers if any(question in title for title in titles)]
        if asked:
            desktop.answer_window(asked[0], answers[asked[0]])
        elif any(title.startswith("Topband") for title in titles):
            return
        time.sleep(0.5)
    raise AssertionError(f"still waiting at the start: {visible_titles()}")


def find(pyatspi, root, role, name):
    return desktop.wait_for(f"{name!r}", lambda: next(
        (o for o in desktop.descendants(root) if o.getRole() == role and o.name == name), None))


def spotting_done(pyatspi):
    def button():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "topband":
                for o in desktop.descendants(app):
                    if o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name.replace("&", "") == "Done":
                        return o
        return None

    done = desktop.wait_for("the spotting window's Done", button)
    done.queryAction().doAction(0)


def run(session, topband, data_dir):
    import pyatspi

    if shutil.which("openbox"):
        session.start(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    cluster = Cluster()
    folder = tempfile.mkdtemp(prefix="topband-clicks-")
    prepare_folder(folder, data_dir, cluster.port)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    session.start([topband, "--workdir", folder], env=environment)
    get_past_questions()
    window = desktop.main_window(pyatspi)
    desktop.answer_window("^Topband", "key:ctrl+d")
    spotting_done(pyatspi)
    table = find(pyatspi, window, pyatspi.ROLE_TABLE, "DX spots")
    call_field = find(pyatspi, window, pyatspi.ROLE_TEXT, "Call")
    desktop.wait_for("five spots in the list", lambda: table.queryTable().nRows >= 5, seconds=30)
    away = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    right = 0
    for click in range(CLICKS):
        cell = table.queryTable().getAccessibleAt(click % 2, 0)  # the list shows two rows whole
        box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2, box.y + box.height // 2
        desktop.xdotool("mousemove", str(x), str(y))
        time.sleep(random.uniform(0.1, 0.6))
        under = table.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        aimed = under.name if under is not None else ""
        cluster.wait_for_next_spot()
        time.sleep(0.1)  # the spot is in the list before the button goes down
        desktop.xdotool("click", "1")
        entered = desktop.wait_for("the clicked call", lambda: call_field.queryText().getText(0, -1), seconds=5)
        right += entered == aimed
        print(f"click {click + 1}: under the pointer {aimed!r}, entered {entered!r}")
        desktop.xdotool("mousemove", str(away.x + 20), str(away.y + 20))
        desktop.xdotool("key", "--delay", "40", "Escape")
        desktop.wait_for("the entry cleared", lambda: not call_field.queryText().getText(0, -1), seconds=5)
    cluster.running = False
    shutil.rmtree(folder, ignore_errors=True)
    print(f"{right} of {CLICKS} clicks entered the call under the pointer")
    return right == CLICKS


if __name__ == "__main__":
    session = desktop.Session()
    try:
        desktop.start_session_bus(session)
        desktop.start_x_server(session)
        passed = run(session, sys.argv[1], sys.argv[2])
    except AssertionError as failure:
        print(f"spot list clicks failed: {failure}")
        passed = False
    finally:
        session.end()
    sys.exit(0 if passed else 1)
