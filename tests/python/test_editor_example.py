"""examples/python-editor, the C++ Qt example's behaviour in Python: the cursor's place and
the menus' status tips in the status panel, the clock switched by a double click, a
progress bar beside the indicators during a save, the Caps Lock indicator coloured while
the key is on; and its stubs, with which mypy checks the example and refuses a wrong
call."""

import os
import subprocess
import sys

import pytest
from PyQt6 import sip
from PyQt6.QtCore import QTimer
from PyQt6.QtGui import QAction, QColor, QTextCursor
from PyQt6.QtWidgets import QProgressBar

from conftest import click, panels, run_events, wait_until, xdotool
from lumo_statusbar import QtStatusBar

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
EXAMPLE = os.path.join(SOURCE, "examples", "python-editor", "editor.py")
sys.path.insert(0, os.path.dirname(EXAMPLE))
import editor  # noqa: E402

Panel = QtStatusBar.Panel


@pytest.fixture
def example(app):
    window = editor.EditorWindow()
    window.show()
    assert wait_until(lambda: window.windowHandle().isExposed())
    run_events(0.05)
    yield window
    sip.delete(window)
    run_events(0.05)


def test_the_status_panel_tells_the_cursors_place_and_the_menus_tips(example):
    bar = example.status
    assert bar.panelText(Panel.Status) == "Ready"
    example.editor.setPlainText("one\ntwo")
    example.editor.moveCursor(QTextCursor.MoveOperation.End)
    assert bar.panelText(Panel.Status) == "Line 2, column 4"
    actions = {action.text(): action for action in example.findChildren(QAction)}
    # What a menu does while the pointer rests on an item.
    for text, tip in [("&Save As...", "Saves the text in a file"),
                      ("&Undo", "Takes back the last change")]:
        actions[text].showStatusText(example.editor)
        run_events(0.02)
        assert bar.currentMessage() == tip


def test_a_double_click_on_the_clock_switches_it(example):
    bar = example.status
    bar.setSizeGripEnabled(False)
    run_events(0.05)
    locale_clock = bar.timePattern()
    click(panels(bar)[-1], double=True)
    assert wait_until(lambda: bar.timePattern() == "hh:mm:ss")
    click(panels(bar)[-1], double=True)
    assert wait_until(lambda: bar.timePattern() == locale_clock)


def test_a_save_shows_its_progress_beside_the_panels(example, tmp_path):
    bar = example.status
    example.editor.setPlainText("x" * (300 * 1024))
    seen = []
    # Runs while the save lets Qt's loop run between its pieces.
    QTimer.singleShot(0, lambda: seen.extend(
        p for p in bar.findChildren(QProgressBar) if p.isVisible()))
    assert example.save(str(tmp_path / "text.txt"))
    assert len(seen) == 1
    assert (tmp_path / "text.txt").stat().st_size == 300 * 1024
    assert bar.currentMessage() == "Saved text.txt"
    run_events(0.05)
    assert not [p for p in bar.findChildren(QProgressBar) if p.isVisible()]


@pytest.mark.x11
def test_the_caps_lock_indicator_is_coloured_while_the_key_is_on(example):
    bar = example.status
    plain = bar.panelColor(Panel.Caps)
    run_events(0.2)
    on_before = bool(bar.lockKeys() & QtStatusBar.LockKey.CapsLock)
    xdotool("key", "Caps_Lock")
    try:
        yellow = QColor(0xFFE066)
        assert wait_until(lambda: (bar.panelColor(Panel.Caps) == yellow) != on_before)
    finally:
        xdotool("key", "Caps_Lock")
    assert wait_until(lambda: (bar.panelColor(Panel.Caps) == yellow) == on_before)
    if not on_before:
        assert bar.panelColor(Panel.Caps) == plain


def _mypy(tmp_path, *files):
    # The build's stubs lie beside its module; installed ones are the stub package
    # lumo_statusbar-stubs, which mypy finds on Python's path by itself.
    env = dict(os.environ)
    folder = os.path.dirname(sys.modules["lumo_statusbar"].__file__)
    if os.path.isfile(os.path.join(folder, "lumo_statusbar.pyi")):
        env["MYPYPATH"] = folder
    else:
        assert os.path.isfile(os.path.join(folder, "lumo_statusbar-stubs", "__init__.pyi"))
    return subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-error-summary",
                           "--cache-dir", str(tmp_path / "mypy"), *files],
                          env=env, capture_output=True, text=True, timeout=240)


def test_the_stubs_check_the_example_and_refuse_a_wrong_call(tmp_path):
    checked = _mypy(tmp_path, EXAMPLE)
    assert checked.returncode == 0, checked.stdout + checked.stderr
    wrong = tmp_path / "wrong.py"
    wrong.write_text("from lumo_statusbar import QtStatusBar\n"
                     "bar = QtStatusBar()\n"
                     "bar.setPanelText(0, 'Ready')\n"
                     "width: str = bar.panelWidth(QtStatusBar.Panel.Caps)\n")
    refused = _mypy(tmp_path, str(wrong))
    assert refused.returncode == 1
    assert 'Argument 1 to "setPanelText" of "QtStatusBar" has incompatible type "int"; ' \
        'expected "Panel"' in refused.stdout
    assert 'expression has type "int", variable has type "str"' in refused.stdout
