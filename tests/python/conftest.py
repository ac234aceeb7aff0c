"""What the tests of lumo_statusbar share: one QApplication for the run, on the platform
that QT_QPA_PLATFORM names (offscreen, or xcb on the X server that xvfb.py started), a
main window with the bar as its status bar, the bar's panels as they lie on the screen,
clicks on them, and waiting for Qt's events."""

import os
import subprocess
import time

import pytest
from PyQt6 import sip
from PyQt6.QtCore import QPoint, Qt
from PyQt6.QtTest import QTest
from PyQt6.QtWidgets import QApplication, QMainWindow, QPlainTextEdit

from lumo_statusbar import QtStatusBar

# On a real X server, where clicks and keys can come from outside, through xdotool.
ON_X = os.environ.get("QT_QPA_PLATFORM") == "xcb"


def pytest_configure(config):
    config.addinivalue_line("markers", "x11: drives the bar from outside on a real X server")


def pytest_collection_modifyitems(config, items):
    if ON_X:
        return
    skip = pytest.mark.skip(reason="drives the bar from outside: runs under xvfb.py")
    for item in items:
        if "x11" in item.keywords:
            item.add_marker(skip)


@pytest.fixture(scope="session")
def app():
    return QApplication.instance() or QApplication(["lumo-statusbar-tests"])


def run_events(seconds):
    """Lets Qt's loop run for seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        QApplication.processEvents()
        time.sleep(0.005)


def wait_until(condition, seconds=10):
    """Lets Qt's loop run until condition holds, for at most seconds; whether it does."""
    end = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > end:
            return False
        QApplication.processEvents()
        time.sleep(0.005)
    return True


@pytest.fixture
def window(app):
    """A shown main window with a text editor and the bar as its status bar, 640 pixels
    wide; destroyed at the end with all it holds."""
    w = QMainWindow()
    w.setCentralWidget(QPlainTextEdit())
    w.setStatusBar(QtStatusBar())
    w.resize(640, 240)
    w.show()
    assert wait_until(lambda: w.windowHandle() is not None and w.windowHandle().isExposed())
    run_events(0.05)
    yield w
    if not sip.isdeleted(w):
        sip.delete(w)
    run_events(0.05)


def panels(bar):
    """The windows of the bar's visible panels, left to right, found where they lie."""
    found = []
    for x in range(bar.width()):
        child = bar.childAt(x, bar.height() // 2)
        # The bar's own window, which covers the widget, holds the panels.
        if child is not None and child.parentWidget() is not bar and child not in found:
            found.append(child)
    return found


def xdotool(*args):
    """Runs xdotool on the tests' X server, without the sanitizer's preloaded runtime."""
    env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}
    subprocess.run(["xdotool", *args], env=env, check=True)


def click(widget, double=False):
    """Clicks (or double-clicks) the middle of widget: from outside through the X server
    when there is one, else as Qt's test events."""
    middle = QPoint(widget.width() // 2, widget.height() // 2)
    if ON_X:
        at = widget.mapToGlobal(middle)
        xdotool("mousemove", "--sync", str(at.x()), str(at.y()),
                "click", "--repeat", "2" if double else "1", "--delay", "50", "1")
    elif double:
        QTest.mouseDClick(widget, Qt.MouseButton.LeftButton, pos=middle)
    else:
        QTest.mouseClick(widget, Qt.MouseButton.LeftButton, pos=middle)
