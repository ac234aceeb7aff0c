#!/usr/bin/env python3
"""A PyQt6 program with the Lumo bar as its status bar, as examples/qt-mainwindow is in
C++: a QMainWindow holding a plain text editor and a menu whose actions have status tips,
and a lumo_statusbar.QtStatusBar. The status panel shows where the cursor stands; the
status tips show there while the pointer is over a menu item; the indicators and the
clock keep themselves current, the Caps Lock indicator coloured while the key is on; a
double click on the clock switches between the locale's clock and one with seconds; a
save shows its progress in a progress bar beside the indicators.

    python3 examples/python-editor/editor.py
"""

import sys
from typing import Callable

from PyQt6.QtCore import QCoreApplication, QEventLoop, QFileInfo, QIODevice, QSaveFile
from PyQt6.QtGui import QAction, QColor, QKeySequence
from PyQt6.QtWidgets import (QApplication, QFileDialog, QMainWindow, QMenu, QMessageBox,
                             QPlainTextEdit, QProgressBar)

from lumo_statusbar import QtStatusBar

Panel = QtStatusBar.Panel


def add_action(menu: QMenu, text: str, tip: str, shortcut: QKeySequence.StandardKey,
               triggered: Callable[[], None]) -> QAction:
    """An action of a menu: its text, its status tip, its shortcut and what it does."""
    action = menu.addAction(text)
    assert action is not None
    action.setStatusTip(tip)
    action.setShortcut(shortcut)
    action.triggered.connect(triggered)
    return action


class EditorWindow(QMainWindow):
    def __init__(self) -> None:
        super().__init__()
        self.setWindowTitle("Lumo Status Bar in a PyQt6 Main Window")
        self.editor = QPlainTextEdit()
        self.editor.setPlaceholderText(
            "Type here; Caps Lock, Num Lock, Scroll Lock and Insert show below.")
        self.setCentralWidget(self.editor)

        # The bar: a QStatusBar whose panels are the Lumo bar's.
        self.status = QtStatusBar(self)
        self.setStatusBar(self.status)
        self.status.setPanelText(Panel.Status, "Ready")
        self.status.setPanelToolTip(Panel.Time, "Double-click for the other clock")
        self.locale_clock = self.status.timePattern()
        self.status.panelDoubleClicked.connect(self.switch_clock)
        self.status.lockKeysChanged.connect(self.colour_caps)
        self.editor.cursorPositionChanged.connect(self.show_position)

        menu_bar = self.menuBar()
        assert menu_bar is not None
        file = menu_bar.addMenu("&File")
        assert file is not None
        add_action(file, "&New", "Starts an empty text", QKeySequence.StandardKey.New,
                   self.editor.clear)
        add_action(file, "&Open...", "Opens a text file", QKeySequence.StandardKey.Open,
                   self.open_file)
        add_action(file, "&Save As...", "Saves the text in a file",
                   QKeySequence.StandardKey.SaveAs, self.save_as)
        file.addSeparator()
        add_action(file, "E&xit", "Ends the program", QKeySequence.StandardKey.Quit,
                   self.exit)

        edit = menu_bar.addMenu("&Edit")
        assert edit is not None
        add_action(edit, "&Undo", "Takes back the last change", QKeySequence.StandardKey.Undo,
                   self.editor.undo)
        add_action(edit, "&Redo", "Makes the change taken back again",
                   QKeySequence.StandardKey.Redo, self.editor.redo)
        edit.addSeparator()
        add_action(edit, "Cu&t", "Moves the selection to the clipboard",
                   QKeySequence.StandardKey.Cut, self.editor.cut)
        add_action(edit, "&Copy", "Copies the selection to the clipboard",
                   QKeySequence.StandardKey.Copy, self.editor.copy)
        add_action(edit, "&Paste", "Inserts the clipboard's text",
                   QKeySequence.StandardKey.Paste, self.editor.paste)
        add_action(edit, "Select &All", "Selects the whole text",
                   QKeySequence.StandardKey.SelectAll, self.editor.selectAll)
        self.resize(640, 400)

    def exit(self) -> None:
        self.close()

    def switch_clock(self, panel: QtStatusBar.Panel) -> None:
        """A double click on the clock switches between the locale's clock and one with
        seconds."""
        if panel != Panel.Time:
            return
        seconds = "hh:mm:ss"
        self.status.setTimePattern(
            seconds if self.status.timePattern() == self.locale_clock else self.locale_clock)

    def colour_caps(self, keys: QtStatusBar.LockKey) -> None:
        """Caps Lock on shows in the indicator's own colour."""
        on = bool(keys & QtStatusBar.LockKey.CapsLock)
        self.status.setPanelColor(Panel.Caps, QColor(0xFFE066) if on else QColor())

    def show_position(self) -> None:
        """The status panel tells where the cursor stands."""
        cursor = self.editor.textCursor()
        self.status.setPanelText(Panel.Status, "Line {}, column {}".format(
            cursor.blockNumber() + 1, cursor.positionInBlock() + 1))

    def open_file(self) -> None:
        name, _ = QFileDialog.getOpenFileName(self, "Open")
        if not name:
            return
        try:
            with open(name, encoding="utf-8", errors="replace") as f:
                self.editor.setPlainText(f.read())
        except OSError:
            return
        self.status.showMessage("Opened " + QFileInfo(name).fileName(), 3000)

    def save_as(self) -> None:
        name, _ = QFileDialog.getSaveFileName(self, "Save As")
        if name:
            self.save(name)

    def save(self, name: str) -> bool:
        """Writes the text to name in pieces, its progress shown beside the panels."""
        text = self.editor.toPlainText().encode("utf-8")
        progress = QProgressBar()
        progress.setMaximumWidth(120)
        progress.setRange(0, 100)
        self.status.addPermanentWidget(progress)
        out = QSaveFile(name)
        written = out.open(QIODevice.OpenModeFlag.WriteOnly | QIODevice.OpenModeFlag.Text)
        piece = 64 * 1024
        for done in range(0, len(text), piece):
            if not written:
                break
            written = out.write(text[done:done + piece]) >= 0
            progress.setValue(100 * (done + piece) // max(len(text), 1))
            QCoreApplication.processEvents(QEventLoop.ProcessEventsFlag.ExcludeUserInputEvents)
        written = written and out.commit()
        self.status.removeWidget(progress)
        progress.deleteLater()
        if not written:
            QMessageBox.warning(self, "Save As", "Cannot write {}: {}".format(
                name, out.errorString()))
            return False
        self.status.showMessage("Saved " + QFileInfo(name).fileName(), 3000)
        return True


def main() -> int:
    app = QApplication(sys.argv)
    window = EditorWindow()
    window.show()
    return app.exec()


if __name__ == "__main__":
    sys.exit(main())
