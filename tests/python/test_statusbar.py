"""lumo_statusbar in a PyQt6 program: the bar as a window's status bar, each setting read
back, its signals in Python slots, QStatusBar's messages and status tips in the status
panel, errors as Python exceptions, and the bar destroyed from Python while its timers
run. On the offscreen platform, and on an X server of the tests' own (xvfb.py), where the
clicks and the Caps Lock key come from outside through xdotool."""

import gc
import re
import subprocess
import sys
import textwrap

import pytest
from PyQt6 import sip
from PyQt6.QtCore import QMetaMethod, Qt, QTimer, pyqtSignal
from PyQt6.QtGui import QAction, QColor, QFont
from PyQt6.QtWidgets import QLabel, QProgressBar, QStatusBar

from conftest import click, panels, run_events, wait_until, xdotool
from lumo_statusbar import QtStatusBar

Panel = QtStatusBar.Panel
LockKey = QtStatusBar.LockKey
Align = Qt.AlignmentFlag
ALL_PANELS = list(Panel)


def test_the_bar_is_the_status_bar_of_a_main_window(window):
    bar = window.statusBar()
    assert isinstance(bar, QtStatusBar) and isinstance(bar, QStatusBar)
    # Along the window's bottom, as wide as the window, as high as it asks.
    assert bar.geometry().bottom() == window.height() - 1
    assert bar.width() == window.width()
    assert bar.height() == bar.sizeHint().height() >= 27
    # Seven panels; the status panel takes what the others leave.
    shown = panels(bar)
    assert len(shown) == len(ALL_PANELS)
    for panel, widget in zip(ALL_PANELS[1:], shown[1:]):
        assert widget.width() == bar.panelWidth(panel)
    # A permanent widget stands between the status panel and the indicators.
    progress = QProgressBar()
    progress.setMaximumWidth(120)
    bar.addPermanentWidget(progress)
    run_events(0.05)
    status, scroll = panels(bar)[0], panels(bar)[1]
    assert progress.isVisible()
    assert status.geometry().right() < progress.geometry().left()
    assert progress.geometry().right() < scroll.geometry().left()


def _font():
    # In pixels, as the model keeps a font's size.
    font = QFont("DejaVu Sans")
    font.setPixelSize(18)
    font.setBold(True)
    return font


# Each panel setting: the setter, the getter, the panel, the value written and the value
# read back (the alignment reads back vertically centred). The indicators write their
# own text at each key tick.
PANEL_SETTINGS = [
    ("setPanelText", "panelText", Panel.Status, "Ready", "Ready"),
    ("setPanelDisplay", "panelDisplay", Panel.Date, "yyyy-mm-dd", "yyyy-mm-dd"),
    ("setPanelDisplay", "panelDisplay", Panel.Caps, "CAPS", "CAPS"),
    ("setPanelVisible", "isPanelVisible", Panel.Insert, False, False),
    ("setPanelWidth", "panelWidth", Panel.Time, 90, 90),
    ("setPanelAlignment", "panelAlignment", Panel.Status, Align.AlignTrailing,
     Align.AlignTrailing | Align.AlignVCenter),
    ("setPanelAlignment", "panelAlignment", Panel.Caps, Align.AlignLeft | Align.AlignAbsolute,
     Align.AlignLeft | Align.AlignAbsolute | Align.AlignVCenter),
    ("setPanelColor", "panelColor", Panel.Caps, QColor("#ffe066"), QColor("#ffe066")),
    ("setPanelFont", "panelFont", Panel.Status, _font(), _font()),
    ("setPanelToolTip", "panelToolTip", Panel.Time, "Double-click", "Double-click"),
]

# The bar-wide settings, each a method pair and a Qt property of the same name.
PROPERTIES = [
    ("dateFormat", "setDateFormat", "yyyy-MM-dd"),
    ("timeFormat", "setTimeFormat", "HH:mm"),
    ("statusText", "setStatusText", "Saved"),
    ("datePattern", "setDatePattern", "dd/mm/yyyy"),
    ("timePattern", "setTimePattern", "hh:nn:ss"),
    ("indicators", "setIndicators", LockKey.CapsLock | LockKey.NumLock),
    ("capsLockText", "setCapsLockText", "Caps"),
    ("numLockText", "setNumLockText", "Num"),
    ("scrollLockText", "setScrollLockText", "Scroll"),
    ("insertText", "setInsertText", "Ins"),
]


@pytest.mark.parametrize("setter, getter, panel, value, expected", PANEL_SETTINGS,
                         ids=[f"{s[0]}-{s[2].name}" for s in PANEL_SETTINGS])
def test_each_panel_setting_reads_back(window, setter, getter, panel, value, expected):
    bar = window.statusBar()
    getattr(bar, setter)(panel, value)
    run_events(0.02)
    assert getattr(bar, getter)(panel) == expected
    # No other panel took it.
    others = [p for p in ALL_PANELS if p != panel]
    fresh = QtStatusBar()
    # (The status panel's width is what the others leave.)
    assert all(getattr(bar, getter)(p) == getattr(fresh, getter)(p) for p in others
               if getter != "panelWidth" or p != Panel.Status)
    sip.delete(fresh)


@pytest.mark.parametrize("name, setter, value", PROPERTIES, ids=[p[0] for p in PROPERTIES])
def test_each_bar_setting_reads_back_as_method_and_as_qt_property(window, name, setter, value):
    bar = window.statusBar()
    getattr(bar, setter)(value)
    assert getattr(bar, name)() == value
    assert bar.property(name) == value
    other = QtStatusBar()
    assert other.setProperty(name, value)
    assert getattr(other, name)() == value
    sip.delete(other)
    # PyQt sets Qt properties given to the constructor.
    given = QtStatusBar(**{name: value})
    assert getattr(given, name)() == value
    sip.delete(given)


def test_every_qt_property_and_signal_of_the_face_is_in_python():
    # What Qt's meta-object system knows of the C++ class: a property or a signal added
    # to the C++ face and not to the module fails here.
    meta = QtStatusBar.staticMetaObject
    assert meta.className() == "Lumo::QtStatusBar"
    missing = []
    for i in range(meta.propertyOffset(), meta.propertyCount()):
        prop = meta.property(i)
        name = prop.name()
        wanted = [name] + (["set" + name[0].upper() + name[1:]] if prop.isWritable() else [])
        missing += [m for m in wanted if not callable(getattr(QtStatusBar, m, None))]
    for i in range(meta.methodOffset(), meta.methodCount()):
        method = meta.method(i)
        name = bytes(method.name()).decode()
        if method.methodType() == QMetaMethod.MethodType.Signal and \
                not isinstance(getattr(QtStatusBar, name, None), pyqtSignal):
            missing.append(bytes(method.methodSignature()).decode())
    assert missing == []


def test_the_bar_wide_settings_are_the_panels_own(window):
    bar = window.statusBar()
    bar.setDatePattern("d.m.yyyy")
    bar.setCapsLockText("KAPS")
    bar.setIndicators(LockKey.NumLock | LockKey.ScrollLock)
    assert bar.panelDisplay(Panel.Date) == "d.m.yyyy"
    assert bar.panelDisplay(Panel.Caps) == "KAPS"
    assert [bar.isPanelVisible(p) for p in (Panel.Scroll, Panel.Insert, Panel.Caps, Panel.Num)] \
        == [True, False, False, True]
    assert len(panels(bar)) == 5


def test_clicks_on_a_panel_come_to_python_slots(window):
    bar = window.statusBar()
    bar.setSizeGripEnabled(False)
    run_events(0.05)
    clicked, doubled = [], []
    bar.panelClicked.connect(clicked.append)
    bar.panelDoubleClicked.connect(doubled.append)
    shown = panels(bar)
    click(shown[-1])
    assert wait_until(lambda: clicked)
    click(shown[0], double=True)
    assert wait_until(lambda: doubled)
    run_events(0.1)
    assert clicked[0] == Panel.Time
    assert doubled == [Panel.Status]


@pytest.mark.x11
def test_caps_lock_pressed_outside_comes_to_a_python_slot(window):
    bar = window.statusBar()
    changes = []
    bar.lockKeysChanged.connect(changes.append)
    run_events(0.2)
    before = bar.lockKeys()
    xdotool("key", "Caps_Lock")
    assert wait_until(lambda: changes)
    assert changes == [before ^ LockKey.CapsLock]
    assert bar.lockKeys() == changes[0]
    xdotool("key", "Caps_Lock")
    assert wait_until(lambda: len(changes) == 2)
    assert bar.lockKeys() == before


def test_a_message_covers_the_status_panel_and_the_programs_text_comes_back(window):
    bar = window.statusBar()
    status = panels(bar)[0]
    bar.setPanelText(Panel.Status, "Ready")
    run_events(0.05)
    ready = status.grab().toImage()
    bar.showMessage("Saving")
    run_events(0.05)
    saving = status.grab().toImage()
    assert saving != ready
    assert bar.currentMessage() == "Saving"
    assert bar.panelText(Panel.Status) == "Ready"
    bar.clearMessage()
    run_events(0.05)
    assert status.grab().toImage() == ready
    # The message shows as the program's own text would.
    bar.setPanelText(Panel.Status, "Saving")
    run_events(0.05)
    assert status.grab().toImage() == saving
    # A message with a timeout ends by itself.
    bar.setPanelText(Panel.Status, "Ready")
    ended = []
    bar.messageChanged.connect(ended.append)
    bar.showMessage("Saved", 100)
    assert wait_until(lambda: ended and ended[-1] == "")
    run_events(0.05)
    assert status.grab().toImage() == ready


def test_a_status_tip_shows_in_the_status_panel(window):
    bar = window.statusBar()
    status = panels(bar)[0]
    bar.setPanelText(Panel.Status, "Ready")
    run_events(0.05)
    ready = status.grab().toImage()
    action = QAction("Open", window)
    action.setStatusTip("Opens a text file")
    # What a menu does while the pointer rests on the action.
    action.showStatusText(window.centralWidget())
    run_events(0.05)
    assert bar.currentMessage() == "Opens a text file"
    assert status.grab().toImage() != ready
    QAction("Nothing", window).showStatusText(window.centralWidget())
    run_events(0.05)
    assert bar.currentMessage() == ""
    assert status.grab().toImage() == ready


@pytest.mark.parametrize("width", [-1, 32768, -2**31, 2**40])
def test_a_refused_width_is_a_value_error_naming_it_and_changes_nothing(window, width):
    bar = window.statusBar()
    bar.setPanelWidth(Panel.Caps, 50)
    with pytest.raises(ValueError, match=re.escape(
            f"{width} is out of range for 'panelWidth' (0..32767)")):
        bar.setPanelWidth(Panel.Caps, width)
    assert bar.panelWidth(Panel.Caps) == 50


def test_a_font_past_the_models_range_is_taken_at_its_largest(window):
    bar = window.statusBar()
    font = QFont("DejaVu Sans")
    font.setPixelSize(40000)
    bar.setPanelFont(Panel.Caps, font)
    assert bar.panelFont(Panel.Caps).pixelSize() == 32768


def test_a_width_the_model_refuses_is_a_value_error_naming_it_and_changes_nothing(window):
    bar = window.statusBar()
    before = bar.panelWidth(Panel.Num)
    with pytest.raises(ValueError):
        bar.setPanelWidth(Panel.Num, 40000)
    assert bar.panelWidth(Panel.Num) == before


def test_the_ends_of_the_width_range_are_taken(window):
    bar = window.statusBar()
    for width in (0, 32767):
        bar.setPanelWidth(Panel.Num, width)
        assert bar.panelWidth(Panel.Num) == width


def test_an_error_in_a_python_slot_reaches_the_excepthook_and_the_bar_carries_on(window,
                                                                                monkeypatch):
    bar = window.statusBar()
    caught = []
    monkeypatch.setattr(sys, "excepthook", lambda kind, value, trace: caught.append(value))
    bar.panelClicked.connect(lambda panel: bar.setPanelWidth(panel, -5))
    click(panels(bar)[1])
    assert wait_until(lambda: caught)
    assert isinstance(caught[0], ValueError)
    assert str(caught[0]) == "-5 is out of range for 'panelWidth' (0..32767)"
    bar.setPanelText(Panel.Status, "Still here")
    assert bar.panelText(Panel.Status) == "Still here"


def test_a_font_past_the_models_range_in_a_qt_event_ends_nothing(window, monkeypatch):
    bar = window.statusBar()
    caught = []
    monkeypatch.setattr(sys, "excepthook", lambda kind, value, trace: caught.append(value))
    # The bar follows the widget's font when Qt tells it of the change, clamped to what the
    # model holds.
    font = QFont("DejaVu Sans")
    font.setPixelSize(40000)
    bar.setFont(font)
    run_events(0.05)
    font.setPixelSize(14)
    bar.setFont(font)
    bar.setPanelText(Panel.Status, "Still here")
    run_events(0.05)
    assert bar.panelText(Panel.Status) == "Still here"
    assert caught == []


# A program of its own for each case, since a process has one application.
APPLICATIONS = [
    ("from PyQt6.QtGui import QGuiApplication\napp = QGuiApplication([])",
     "The Qt widgetset needs a QApplication, not a core application"),
    ("from PyQt6.QtCore import QCoreApplication\napp = QCoreApplication([])",
     "The Qt widgetset needs a QApplication, not a core application"),
    ("app = None", "Make the program's QApplication before a QtStatusBar"),
]


@pytest.mark.parametrize("application, error", APPLICATIONS, ids=["gui", "core", "none"])
def test_a_bar_without_a_qapplication_is_the_modules_error(application, error):
    program = textwrap.dedent("""
        import lumo_statusbar
        {application}
        try:
            lumo_statusbar.QtStatusBar()
        except lumo_statusbar.Error as e:
            print(isinstance(e, RuntimeError), e)
        """).format(application=application)
    result = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                            timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "True " + error


def test_the_bar_destroyed_from_a_timer_while_its_own_timers_run(window):
    bar = window.statusBar()
    bar.setTimePattern("hh:nn:ss")
    run_events(1.2)
    QTimer.singleShot(0, lambda: sip.delete(bar))
    assert wait_until(lambda: sip.isdeleted(bar))
    run_events(1.2)
    # The window goes on without it, and takes a new one.
    replacement = QtStatusBar()
    window.setStatusBar(replacement)
    replacement.setPanelText(Panel.Status, "Again")
    run_events(1.2)
    assert window.statusBar() is replacement


def test_the_bar_destroyed_by_a_python_slot_of_its_own_click(window):
    bar = window.statusBar()
    bar.panelClicked.connect(lambda panel: sip.delete(bar))
    click(panels(bar)[-1])
    assert wait_until(lambda: sip.isdeleted(bar))
    run_events(1.2)


@pytest.mark.x11
def test_the_bar_destroyed_by_a_python_slot_of_its_own_key_tick(window):
    bar = window.statusBar()
    bar.lockKeysChanged.connect(lambda keys: sip.delete(bar))
    run_events(0.2)
    xdotool("key", "Caps_Lock")
    try:
        assert wait_until(lambda: sip.isdeleted(bar))
        run_events(1.2)
    finally:
        xdotool("key", "Caps_Lock")


def test_a_bar_of_its_own_dropped_by_python_while_its_timers_run(app):
    bar = QtStatusBar()
    bar.setTimePattern("hh:nn:ss")
    bar.resize(400, 27)
    bar.show()
    run_events(1.2)
    watcher = QLabel()
    bar.destroyed.connect(lambda: watcher.setText("gone"))
    del bar
    gc.collect()
    assert watcher.text() == "gone"
    run_events(1.2)
