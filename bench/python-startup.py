#!/usr/bin/python3
"""The start-up of a PyQt6 program with the Lumo bar against the same program with a
plain QStatusBar of seven QLabels (the status text, the four lock indicators, the date and
the time, as bench/reference/BareQtStatusBar.cpp has them).

Each start is a Python process of its own, since a module is imported once a process. It
makes its QApplication and a QMainWindow with a text editor, then either imports
lumo_statusbar and makes the bar, or makes the plain bar and its seven labels, gives the
window the bar, shows it and lets Qt's loop run until the window is on the screen. Two
figures, the median of STARTS (15) starts of each, taken in turn after one of each that
is not counted:

  the bar made     import lumo_statusbar plus QtStatusBar(), against QStatusBar() and its
                   seven QLabels added;
  program started  from the process's start to the window shown with its bar: Python,
                   PyQt6, the application, the bar and the first round of Qt's loop;
                   goal: at most 1.2 times the plain program's.

It prints both figures of each, the ratios (the Lumo program's over the plain one's) and
their spread (the ratio of the slowest to the fastest quarter's bound, for each program).
It runs on an X server of its own (tests/python/xvfb.py), as programs run on X, or with
--offscreen on Qt's offscreen platform.

How to run it, from the repository's top folder, on an optimised build:
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build --target lumo_python -j
  /usr/bin/python3 bench/python-startup.py build       # or: STARTS=31 ... build --offscreen

Debian's Python (/usr/bin/python3) runs it, the one with PyQt6. It is not part of the test
suite.
"""

import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# The child's own code: one start of one program, its figures written as JSON.
CHILD = r"""
import json, sys, time
started = time.perf_counter()
from PyQt6.QtWidgets import QApplication, QLabel, QMainWindow, QPlainTextEdit, QStatusBar
app = QApplication(sys.argv)
window = QMainWindow()
window.setCentralWidget(QPlainTextEdit())
window.resize(640, 400)
before_bar = time.perf_counter()
if sys.argv[1] == "lumo":
    from lumo_statusbar import QtStatusBar
    bar = QtStatusBar()
else:
    bar = QStatusBar()
    bar.addWidget(QLabel("Ready"), 1)
    for text, width in [("", 40), ("", 40), ("CAP", 40), ("", 40), ("1/2/27", 70),
                        ("11:04 PM", 73)]:
        label = QLabel(text)
        label.setMinimumWidth(width)
        bar.addPermanentWidget(label)
bar_made = time.perf_counter()
window.setStatusBar(bar)
window.show()
while window.windowHandle() is None or not window.windowHandle().isExposed():
    app.processEvents()
app.processEvents()
shown = time.perf_counter()
print(json.dumps({"bar": bar_made - before_bar, "shown": shown}))
"""


def start(program, env):
    """One start of program; its figures in seconds."""
    began = time.perf_counter()
    out = subprocess.run([sys.executable, "-c", CHILD, program], env=env, check=True,
                         capture_output=True, text=True).stdout
    figures = json.loads(out)
    # The child's clock is the system's monotonic one, as this process's.
    return {"bar": figures["bar"], "started": figures["shown"] - began}


def spread(values):
    """The ratio of the third quartile to the first."""
    quartiles = statistics.quantiles(values, n=4)
    return quartiles[2] / quartiles[0]


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build = args[0] if args else "build"
    module = os.path.join(build, "bindings", "python", "sip", "lumo_statusbar")
    if not os.path.isfile(os.path.join(module, "lumo_statusbar.abi3.so")):
        sys.exit(f"python-startup: no lumo_statusbar in {module}: build lumo_python in "
                 f"{build} first (see the top of {sys.argv[0]})")
    if "--offscreen" not in sys.argv and "DISPLAY" not in os.environ:
        # Again, on an X server of its own.
        os.execv(sys.executable, [sys.executable, os.path.join(HERE, "..", "tests", "python",
                                                               "xvfb.py"), sys.executable, *sys.argv])
    env = dict(os.environ, PYTHONPATH=module, PYTHONDONTWRITEBYTECODE="1")
    if "--offscreen" in sys.argv:
        env["QT_QPA_PLATFORM"] = "offscreen"
    starts = int(os.environ.get("STARTS", "15"))
    runs = {"lumo": [], "plain": []}
    for i in range(starts + 1):
        for program in runs:
            figures = start(program, env)
            if i > 0:
                runs[program].append(figures)
    print(f"python-startup: {starts} starts of each on "
          f"{'the offscreen platform' if '--offscreen' in sys.argv else 'Xvfb'}")
    for name, key in [("the bar made", "bar"), ("program started", "started")]:
        lumo = [f[key] for f in runs["lumo"]]
        plain = [f[key] for f in runs["plain"]]
        print(f"  {name:16} lumo_statusbar {statistics.median(lumo) * 1000:8.2f} ms "
              f"(spread {spread(lumo):.2f})   plain QStatusBar {statistics.median(plain) * 1000:8.2f} ms "
              f"(spread {spread(plain):.2f})   ratio {statistics.median(lumo) / statistics.median(plain):.2f}")


if __name__ == "__main__":
    main()
