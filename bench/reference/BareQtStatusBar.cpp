// The reference for bench/demo-startup.sh: the demonstration program's main window made
// the best plain Qt way, doing the same visible work. A maximised QMainWindow with the demo's
// menu bar, a scroll area holding the demo's four radio groups and command controls at the
// same places, the alignment buttons with the demo's glyphs (its bitmaps, shipped as Qt
// resources, their bottom left colour see-through as the demo shows them), and a QStatusBar
// of seven QLabels as the demo's bar: the status text, the Scroll Lock, Insert, Caps Lock and
// Num Lock indicators, the date and the time. The lock indicators are read from the X server
// at start and follow the X keyboard extension's indicator events (XkbLocks.h; X keeps no
// state for Insert, whose label shows what the demo shows at start); a 1 s timer writes the
// date and the time. Nothing in it does anything when used: it is there to be started,
// painted and left idle beside lumodemo (bench/demo-startup.sh, bench/idle-cpu.sh).

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "XkbLocks.h"

namespace {

struct TGroup {
  const char* Caption;
  QStringList Items;
  const char* Command;  // The caption of the button under the group; none for Alignment.
};

// A 16-colour bitmap whose bottom left colour shows what lies beneath.
QIcon Glyph(const char* resource) {
  QPixmap pixmap(QString::fromLatin1(resource));
  const QImage image = pixmap.toImage();
  pixmap.setMask(QBitmap::fromImage(
      image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
  return QIcon(pixmap);
}

// A radio group at the demo's place, its first item checked.
void AddGroup(QWidget* parent, int left, const TGroup& group) {
  auto* box = new QGroupBox(QString::fromLatin1(group.Caption), parent);
  box->setGeometry(left, 22, 113, 209);
  auto* layout = new QVBoxLayout(box);
  for (const QString& item : group.Items) {
    auto* button = new QRadioButton(item, box);
    layout->addWidget(button);
    if (item == group.Items.front()) button->setChecked(true);
  }
  if (group.Command != nullptr) {
    auto* command = new QPushButton(QString::fromLatin1(group.Command), parent);
    command->setGeometry(left, 246, 113, 33);
    return;
  }
  // The alignment buttons stand on a raised panel.
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(left, 246, 113, 33);
  const struct {
    int Left;
    const char* Glyph;
  } buttons[] = {{8, ":/glyphs/align-left.bmp"},
                 {42, ":/glyphs/align-center.bmp"},
                 {80, ":/glyphs/align-right.bmp"}};
  for (const auto& b : buttons) {
    auto* button = new QToolButton(panel);
    button->setGeometry(b.Left, 4, 25, 25);
    button->setIcon(Glyph(b.Glyph));
    button->setIconSize(QSize(24, 22));
  }
}

QLabel* AddPanel(QStatusBar* bar, const QString& text, int width) {
  auto* label = new QLabel(text);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  if (width > 0) {
    label->setFixedWidth(width);
    bar->addPermanentWidget(label);
  } else {
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(label, 1);
  }
  return label;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Bare Qt Status Bar Demo");
  window.resize(441, 264);

  QMenu* file = window.menuBar()->addMenu("&File");
  QObject::connect(file->addAction("E&xit"), &QAction::triggered, &window, &QWidget::close);
  QMenu* edit = window.menuBar()->addMenu("&Edit");
  edit->addAction("Caption");
  QMenu* width = edit->addMenu("Width");
  for (const char* panel : {"Scroll", "Insert", "CapLock", "NumLock", "Date", "Time"})
    width->addAction(panel);
  QMenu* help = window.menuBar()->addMenu("&Help");
  help->addAction("&Contents");
  help->addAction("&About...");

  auto* scroll = new QScrollArea;
  auto* controls = new QWidget;
  controls->setMinimumSize(577, 295);
  const TGroup groups[] = {
      {"Color",
       {"All", "Status", "Scroll", "Insert", "CapLock", "NumLock", "Date", "Time"},
       "Color"},
      {"Font", {"All", "Status", "Scroll", "Inset", "CapLock", "NumLock", "Date", "Time"}, "Font"},
      {"Display", {"Scroll", "Insert", "CapLock", "NumLock", "Date", "Time"}, "Display"},
      {"Alignment", {"Status", "Scroll", "Insert", "CapLock", "NumLock", "Date", "Time"}, nullptr},
  };
  int left = 16;
  for (const TGroup& group : groups) {
    AddGroup(controls, left, group);
    left += 144;
  }
  scroll->setWidget(controls);
  scroll->setWidgetResizable(true);
  window.setCentralWidget(scroll);

  QStatusBar* bar = window.statusBar();
  AddPanel(bar, "Oberwick", 0);
  QLabel* scrollLock = AddPanel(bar, "", 40);
  AddPanel(bar, "INS", 40);
  QLabel* caps = AddPanel(bar, "", 40);
  QLabel* num = AddPanel(bar, "", 40);
  QLabel* date = AddPanel(bar, "", 100);
  QLabel* time = AddPanel(bar, "", 100);

  // The lock keys from the X server at start, then from XKB events: the program wakes only
  // when a lock changes.
  const LumoBench::TXkbLocks locks([&](bool capsOn, bool numOn, bool scrollOn) {
    caps->setText(capsOn ? "CAP" : "");
    num->setText(numOn ? "NUM" : "");
    scrollLock->setText(scrollOn ? "SCR" : "");
  });
  QTimer clock;
  const auto showClock = [date, time] {
    const QDateTime now = QDateTime::currentDateTime();
    time->setText(now.toString("hh:mm:ss AP"));  // the demo's "hh:mm:ss AM/PM"
    date->setText(now.toString("MM/dd/yy"));
  };
  QObject::connect(&clock, &QTimer::timeout, showClock);
  showClock();
  clock.start(1000);

  window.showMaximized();
  return app.exec();
}
