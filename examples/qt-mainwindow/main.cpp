// A Qt program with the Lumo bar as its status bar: a QMainWindow holding a plain text
// editor and a menu whose actions have status tips, and a Lumo::QtStatusBar. The status
// panel shows where the cursor stands; the status tips show there while the pointer is
// over a menu item; the indicators and the clock keep themselves current. This is a Qt
// program by nature, so it includes Qt's headers.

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
#include <QTextCursor>
#include <string>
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
  auto* status = new Lumo::QtStatusBar(&window);
  window.setStatusBar(status);
  Lumo::TLumoStatusBar& bar = status->Bar();
  bar.StatPanel->SetCaption("Ready");
  bar.StatPanel->SetAlignment(Lumo::taLeftJustify);
  // A double click on the clock switches between the 12- and the 24-hour clock.
  bar.TimePanel->Panel->SetOnDblClick([&bar] {
    const bool twelve = bar.TimePanel->GetDisplay() == "h:mm:ss AM/PM";
    bar.TimePanel->SetDisplay(twelve ? "hh:mm:ss" : "h:mm:ss AM/PM");
  });

  // The status panel tells where the cursor stands.
  QObject::connect(editor, &QPlainTextEdit::cursorPositionChanged, [editor, &bar] {
    const QTextCursor cursor = editor->textCursor();
    bar.StatPanel->SetCaption("Line " + std::to_string(cursor.blockNumber() + 1) + ", column " +
                              std::to_string(cursor.positionInBlock() + 1));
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
              QFile out(name);
              if (!out.open(QIODevice::WriteOnly | QIODevice::Text) ||
                  out.write(editor->toPlainText().toUtf8()) < 0 || !out.flush()) {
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
