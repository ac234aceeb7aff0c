// A Qt program with the Lumo bar as its status bar: a QMainWindow holding a plain text
// editor and a menu whose actions have status tips, and a Lumo::QtStatusBar. The status
// panel shows where the cursor stands; the status tips show there while the pointer is
// over a menu item; the indicators and the clock keep themselves current; a save shows
// its progress in a progress bar beside the indicators. It speaks only Qt's types to the
// bar, as any Qt program would.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QTextCursor>
#include <algorithm>
#include <utility>

#include <lumo/qt/QtStatusBar.h>

namespace {

// An action of a menu: its text, its status tip, its shortcut and what it does.
template <class F>
QAction* AddAction(QMenu* menu, const QString& text, const QString& tip, QKeySequence shortcut,
                   F&& triggered) {
  QAction* action = menu->addAction(text);
  action->setStatusTip(tip);
  action->setShortcut(shortcut);
  QObject::connect(action, &QAction::triggered, std::forward<F>(triggered));
  return action;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Lumo Status Bar in a Qt Main Window");
  auto* editor = new QPlainTextEdit;
  editor->setPlaceholderText("Type here; Caps Lock, Num Lock, Scroll Lock and Insert show below.");
  window.setCentralWidget(editor);

  // The bar: a QStatusBar whose panels are the Lumo bar's.
  using Panel = Lumo::QtStatusBar::Panel;
  auto* status = new Lumo::QtStatusBar(&window);
  window.setStatusBar(status);
  status->setPanelText(Panel::Status, "Ready");
  status->setPanelToolTip(Panel::Time, "Double-click for the other clock");
  // A double click on the clock switches between the locale's clock and one with seconds,
  // both in Qt's date-time format language.
  const QString localeClock = status->timeFormat();
  QObject::connect(status, &Lumo::QtStatusBar::panelDoubleClicked, [status, localeClock](Panel p) {
    if (p != Panel::Time) return;
    status->setTimeFormat(status->timeFormat() == localeClock ? "HH:mm:ss" : localeClock);
  });
  // Caps Lock on shows in the indicator's own colour.
  QObject::connect(
      status, &Lumo::QtStatusBar::lockKeysChanged, [status](Lumo::QtStatusBar::LockKeys keys) {
        status->setPanelColor(
            Panel::Caps, keys.testFlag(Lumo::QtStatusBar::CapsLock) ? QColor(0xFFE066) : QColor());
      });

  // The status panel tells where the cursor stands.
  QObject::connect(editor, &QPlainTextEdit::cursorPositionChanged, [editor, status] {
    const QTextCursor cursor = editor->textCursor();
    status->setPanelText(Panel::Status, QString("Line %1, column %2")
                                            .arg(cursor.blockNumber() + 1)
                                            .arg(cursor.positionInBlock() + 1));
  });

  QMenu* file = window.menuBar()->addMenu("&File");
  AddAction(file, "&New", "Starts an empty text", QKeySequence::New, [editor] { editor->clear(); });
  AddAction(file, "&Open...", "Opens a text file", QKeySequence::Open, [&window, editor, status] {
    const QString name = QFileDialog::getOpenFileName(&window, "Open");
    QFile in(name);
    if (name.isEmpty() || !in.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    editor->setPlainText(QString::fromUtf8(in.readAll()));
    status->showMessage("Opened " + QFileInfo(name).fileName(), 3000);
  });
  AddAction(file, "&Save As...", "Saves the text in a file", QKeySequence::SaveAs,
            [&window, editor, status] {
              const QString name = QFileDialog::getSaveFileName(&window, "Save As");
              if (name.isEmpty()) return;
              // A long text is written in pieces, its progress shown beside the panels.
              const QByteArray text = editor->toPlainText().toUtf8();
              auto* progress = new QProgressBar;
              progress->setMaximumWidth(120);
              progress->setRange(0, 100);
              status->addPermanentWidget(progress);
              QSaveFile out(name);
              bool written = out.open(QIODevice::WriteOnly | QIODevice::Text);
              constexpr qsizetype kPiece = 64 * 1024;
              for (qsizetype done = 0; written && done < text.size(); done += kPiece) {
                written =
                    out.write(text.constData() + done, std::min(kPiece, text.size() - done)) >= 0;
                progress->setValue(
                    static_cast<int>(100 * (done + kPiece) / std::max<qsizetype>(text.size(), 1)));
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
              }
              written = written && out.commit();
              status->removeWidget(progress);
              delete progress;
              if (!written) {
                QMessageBox::warning(&window, "Save As",
                                     "Cannot write " + name + ": " + out.errorString());
                return;
              }
              status->showMessage("Saved " + QFileInfo(name).fileName(), 3000);
            });
  file->addSeparator();
  AddAction(file, "E&xit", "Ends the program", QKeySequence::Quit, [&window] { window.close(); });

  QMenu* edit = window.menuBar()->addMenu("&Edit");
  AddAction(edit, "&Undo", "Takes back the last change", QKeySequence::Undo,
            [editor] { editor->undo(); });
  AddAction(edit, "&Redo", "Makes the change taken back again", QKeySequence::Redo,
            [editor] { editor->redo(); });
  edit->addSeparator();
  AddAction(edit, "Cu&t", "Moves the selection to the clipboard", QKeySequence::Cut,
            [editor] { editor->cut(); });
  AddAction(edit, "&Copy", "Copies the selection to the clipboard", QKeySequence::Copy,
            [editor] { editor->copy(); });
  AddAction(edit, "&Paste", "Inserts the clipboard's text", QKeySequence::Paste,
            [editor] { editor->paste(); });
  AddAction(edit, "Select &All", "Selects the whole text", QKeySequence::SelectAll,
            [editor] { editor->selectAll(); });

  window.resize(640, 400);
  window.show();
  return app.exec();
}
