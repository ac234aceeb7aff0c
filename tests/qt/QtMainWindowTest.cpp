// Lumo::QtStatusBar in a Qt program's own QMainWindow and layouts, on the offscreen
// platform: where the panels stand at every width, what the window's backing store holds,
// QStatusBar's messages, the status tips of actions, the size hints, the panels' clicks,
// and the live panels ticking.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include <lumo/DateTime.h>
#include <lumo/qt/QtStatusBar.h>
#include "PanelRoles.h"
#include "TestEnvironment.h"

namespace {

// The widths of the visible fixed-width panels and the bar's one-pixel margin on either
// side.
int FixedWidth(const TLumoStatusBar& bar) {
  int width = 2;
  for (const TPanelOptions* options : LumoTest::LeftToRight(bar))
    if (options != bar.StatPanel && options->GetVisible()) width += options->GetWidth();
  return width;
}

// A main window with a plain central widget and the bar, shown at width × 300. The date
// and time panels show fixed texts in their model's widths, so that two windows made a
// second apart look alike.
// Unless grip is set, the bar has no size grip, so that the panels fill it.
struct TWindow {
  explicit TWindow(int width, bool grip = false) {
    window.setCentralWidget(new QLabel("Central"));
    status = new QtStatusBar(&window);
    status->setSizeGripEnabled(grip);
    window.setStatusBar(status);
    Bar().StatPanel->SetCaption("Ready");
    Bar().DatePanel->SetDisplay("'date'");
    Bar().DatePanel->SetCaption("date");
    Bar().TimePanel->SetDisplay("'time'");
    Bar().TimePanel->SetCaption("time");
    Bar().DatePanel->SetWidth(75);
    Bar().TimePanel->SetWidth(100);
    window.resize(width, 300);
    window.show();
    Settle();
  }
  TLumoStatusBar& Bar() const { return status->Bar(); }
  // Lets the window show, lay itself out and paint.
  void Settle() {
    WaitUntil([&] {
      return window.isVisible() && status->width() == window.width() &&
             Bar().GetWidth() == window.width() && Probe().PaintCount(*Bar().TimePanel->Panel) > 0;
    });
    RunFor(40);
  }
  // What the window shows: its backing store, where a stale paint would stay.
  QImage Shown() const {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  QMainWindow window;
  QtStatusBar* status;
};

}  // namespace

TEST(QtMainWindow, TheBarFollowsTheWindowsWidthAndLeavesNothingStaleOnScreen) {
  TWindow window(640);
  for (int width : {420, 900, 360, 760, 500, 1000, 380}) {
    SCOPED_TRACE(width);
    window.window.resize(width, 300);
    window.Settle();
    // Docked along the bottom, as high as the bar.
    EXPECT_EQ(window.status->geometry(), QRect(0, 300 - 27, width, 27));
    const TLumoStatusBar& bar = window.Bar();
    EXPECT_EQ(bar.BoundsRect(), Bounds(0, 0, width, 27));
    // Every panel's widget stands where the layout rule puts it: packed from the right
    // inside the margin, the status panel taking the rest.
    int right = width - 1;
    const std::vector<TPanelOptions*> panels = LumoTest::LeftToRight(bar);
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
      const TPanel& panel = *(*it)->Panel;
      const int w = *it == bar.StatPanel ? width - FixedWidth(bar) : panel.GetWidth();
      EXPECT_EQ(panel.BoundsRect(), Bounds(right - w, 1, w, 25));
      EXPECT_EQ(Probe().WidgetGeometry(panel), panel.BoundsRect());
      right -= w;
    }
    EXPECT_EQ(right, 1);
    // What is on screen is what a new window of that size paints.
    TWindow fresh(width);
    EXPECT_TRUE(window.Shown() == fresh.Shown()) << "the window differs from a fresh one";
  }
}

TEST(QtMainWindow, MessagesShowInTheStatusPanelAndTheCaptionComesBack) {
  TWindow window(600);
  QtStatusBar& status = *window.status;
  TPanelOptions& panel = *window.Bar().StatPanel;
  std::vector<std::string> changes;
  QObject::connect(&status, &QStatusBar::messageChanged,
                   [&](const QString& message) { changes.push_back(message.toStdString()); });

  status.showMessage("Saving");
  EXPECT_EQ(panel.GetCaption(), "Saving");
  EXPECT_EQ(status.currentMessage(), "Saving");
  status.clearMessage();
  EXPECT_EQ(panel.GetCaption(), "Ready");
  EXPECT_TRUE(status.currentMessage().isEmpty());
  EXPECT_EQ(changes, (std::vector<std::string>{"Saving", ""}));

  // With a timeout the caption comes back by itself; a second message replaces the first
  // and the caption still comes back after it.
  status.showMessage("Saved", 150);
  status.showMessage("Saved all", 150);
  EXPECT_EQ(panel.GetCaption(), "Saved all");
  EXPECT_TRUE(WaitUntil([&] { return panel.GetCaption() == "Ready"; }, 2000));
  EXPECT_TRUE(status.currentMessage().isEmpty());

  // A caption the program writes while a message shows stays when the message goes.
  status.showMessage("Printing");
  panel.SetCaption("Printed 3 pages");
  status.clearMessage();
  EXPECT_EQ(panel.GetCaption(), "Printed 3 pages");
}

TEST(QtMainWindow, AnActionsStatusTipShowsWhileThePointerIsOverIt) {
  TWindow window(600);
  QMenu* file = window.window.menuBar()->addMenu("&File");
  QAction* open = file->addAction("&Open");
  open->setStatusTip("Opens a text file");
  QAction* quit = file->addAction("&Quit");
  quit->setStatusTip("Ends the program");
  // Opened from the menu bar, as a user opens it: the menu's status tips go to the bar's
  // window.
  window.window.menuBar()->setActiveAction(file->menuAction());
  ASSERT_TRUE(WaitUntil([&] { return file->isVisible(); }));
  TPanelOptions& panel = *window.Bar().StatPanel;

  for (QAction* action : {open, quit}) {
    SCOPED_TRACE(action->text().toStdString());
    const QPointF over = file->actionGeometry(action).center();
    QMouseEvent move(QEvent::MouseMove, over, file->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(file, &move);
    EXPECT_TRUE(WaitUntil([&] { return panel.GetCaption() == action->statusTip().toStdString(); }))
        << "the status panel shows " << panel.GetCaption().str();
  }
  file->close();
  EXPECT_TRUE(WaitUntil([&] { return panel.GetCaption() == "Ready"; }))
      << "the status panel shows " << panel.GetCaption().str();
}

TEST(QtMainWindow, TheIndicatorsAndTheClockTickAsInAForm) {
  TWindow window(600);
  TLumoStatusBar& bar = window.Bar();
  bar.TimePanel->SetDisplay("hh:mm:ss");
  EXPECT_TRUE(WaitUntil([&] {
    const std::string shown = bar.TimePanel->GetCaption().str();
    return shown != "time" && shown == FormatDateTime("hh:mm:ss", Time());
  }));
  // Caps Lock pressed in the window shows within a key tick, and goes on the next press.
  const bool on = (Ws().GetKeyState(VK_CAPITAL) & 1) != 0;
  for (bool expected : {!on, on}) {
    Probe().SendKey(bar, VK_CAPITAL, true);
    Probe().SendKey(bar, VK_CAPITAL, false);
    EXPECT_TRUE(WaitUntil([&] { return bar.CapPanel->GetCaption() == (expected ? "CAP" : ""); }));
  }
  // The panel paints what the model holds.
  const int paints = Probe().PaintCount(*bar.CapPanel->Panel);
  Probe().SendKey(bar, VK_CAPITAL, true);
  Probe().SendKey(bar, VK_CAPITAL, false);
  EXPECT_TRUE(WaitUntil([&] { return Probe().PaintCount(*bar.CapPanel->Panel) > paints; }));
}

TEST(QtMainWindow, SizeHintsFollowThePanelsAndTheBarsHeight) {
  TWindow window(600);
  QtStatusBar& status = *window.status;
  TLumoStatusBar& bar = window.Bar();
  const int fixed = FixedWidth(bar);
  EXPECT_EQ(status.minimumSizeHint(), QSize(fixed, 27));
  EXPECT_EQ(status.sizeHint(), QSize(fixed + 100, 27));
  // The window cannot be made narrower than the fixed panels.
  window.window.resize(100, 300);
  RunFor(40);
  EXPECT_EQ(window.window.width(), fixed);

  bar.TimePanel->SetVisible(false);
  EXPECT_EQ(status.minimumSizeHint(), QSize(fixed - bar.TimePanel->GetWidth(), 27));
  bar.SetHeight(31);
  EXPECT_TRUE(WaitUntil([&] { return status.height() == 31; }));
  EXPECT_EQ(status.geometry().bottom(), window.window.height() - 1);
  EXPECT_EQ(bar.StatPanel->Panel->GetHeight(), 29);
}

TEST(QtMainWindow, TheBarStandsInAnyLayoutAsAPlainWidget) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QPlainTextEdit);
  auto* status = new QtStatusBar;
  layout->addWidget(status);
  page.resize(520, 240);
  page.show();
  ASSERT_TRUE(WaitUntil([&] { return status->Bar().GetWidth() == 520; }));
  EXPECT_EQ(status->geometry(), QRect(0, 240 - 27, 520, 27));
  // The page is a resizable window, so the bar has its size grip, as QStatusBar does.
  const auto* grip = status->findChild<QSizeGrip*>();
  ASSERT_TRUE(grip != nullptr && grip->isVisible());
  EXPECT_EQ(status->Bar().StatPanel->GetWidth(),
            520 - FixedWidth(status->Bar()) - grip->sizeHint().width());
}

TEST(QtMainWindow, PanelsReportClicksAndDoubleClicksOfTheMouse) {
  TWindow window(600);
  TLumoStatusBar& bar = window.Bar();
  std::vector<std::string> log;
  bar.CapPanel->Panel->SetOnClick([&] { log.push_back("click"); });
  bar.CapPanel->Panel->SetOnDblClick([&] { log.push_back("double"); });
  const TRect place = bar.CapPanel->Panel->BoundsRect();
  QWidget* widget = window.status->childAt(place.Left + 10, place.Top + 10);
  ASSERT_NE(widget, nullptr);
  const QPointF at(10, 10);
  const auto send = [&](QEvent::Type type) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  };
  // What Qt sends for a double click: press, release, double click, release.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
    send(type);
  EXPECT_EQ(log, (std::vector<std::string>{"click", "double"}));
}
