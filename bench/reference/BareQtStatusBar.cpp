// The reference for bench/demo-startup.sh: the demonstration program's main window made
// the plain Qt way. A maximised QMainWindow with the demo's menu bar, a scroll area
// holding the demo's four radio groups and command controls at the same places, and a
// QStatusBar of five QLabels (the status text, two indicators, the date and the time)
// kept current by a 1 s clock timer and a 10 ms precise timer that stands for the key
// poll. Nothing in it does anything when used: it is there to be started, painted and
// left idle beside lumodemo.

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TGroup {
  const char* Caption;
  QStringList Items;
  const char* Command;  // The caption of the button under the group; none for Alignment.
};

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
  for (int x : {8, 42, 80}) {
    auto* button = new QToolButton(panel);
    button->setGeometry(x, 4, 25, 25);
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
  AddPanel(bar, "INS", 40);
  AddPanel(bar, "NUM", 40);
  QLabel* date = AddPanel(bar, "10/25/95", 100);
  QLabel* time = AddPanel(bar, "01:04:38 PM", 100);

  QTimer clock;
  QObject::connect(&clock, &QTimer::timeout, [date, time] {
    const QDateTime now = QDateTime::currentDateTime();
    time->setText(now.toString("hh:mm:ss AP"));
    date->setText(now.toString("MM/dd/yy"));
  });
  clock.start(1000);
  QTimer keys;
  keys.setTimerType(Qt::PreciseTimer);
  QObject::connect(&keys, &QTimer::timeout, [] {});
  keys.start(10);

  window.showMaximized();
  return app.exec();
}
