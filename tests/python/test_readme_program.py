"""The README's Python program, as the package test's snippet reader extracts it, runs
until it is stopped, and its window shows the bar."""

import os
import subprocess
import sys

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def test_the_readmes_program_runs(tmp_path):
    subprocess.run([sys.executable, os.path.join(SOURCE, "tests", "package", "readme-snippets.py"),
                    os.path.join(SOURCE, "README.md"), str(tmp_path)],
                   check=True, stdout=subprocess.DEVNULL)
    program = tmp_path / "python-program" / "program.py"
    # Its loop looks at the window after two seconds, then ends.
    checked = program.with_name("checked.py")
    checked.write_text(
        "from PyQt6.QtCore import QTimer\n"
        "from PyQt6.QtWidgets import QApplication\n"
        "from lumo_statusbar import QtStatusBar\n"
        "def look():\n"
        "    windows = [w for w in QApplication.topLevelWidgets() if w.isVisible()]\n"
        "    bar = windows[0].statusBar()\n"
        "    print(type(bar).__name__, bar.panelText(QtStatusBar.Panel.Status))\n"
        "    QApplication.quit()\n"
        "run = QApplication.exec\n"
        "def exec_and_look(*app):\n"
        "    QTimer.singleShot(2000, look)\n"
        "    return run()\n"
        "QApplication.exec = exec_and_look\n"
        f"exec(open({str(program)!r}).read())\n")
    result = subprocess.run([sys.executable, str(checked)], capture_output=True, text=True,
                            timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "QtStatusBar Ready"
