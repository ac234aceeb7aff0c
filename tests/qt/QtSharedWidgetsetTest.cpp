// A Qt program that makes no widgetset of its own: the first Lumo::QtStatusBar attaches one
// to the program's QApplication, every bar shares it, and it goes with the last of them.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/qt/QtStatusBar.h>

using namespace Lumo;

namespace {

// The program's own QApplication, as a Qt program makes it first thing in main.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "lumo-shared-widgetset-test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace

TEST(QtSharedWidgetset, BarsShareOneWidgetsetOnTheProgramsApplicationWhileAnyExists) {
  Application();
  EXPECT_THROW(Widgetset(), EInvalidOperation);
  {
    auto first = std::make_unique<QtStatusBar>();
    QtStatusBar second;
    EXPECT_EQ(&first->Widgetset(), &second.Widgetset());
    EXPECT_EQ(&Widgetset(), &second.Widgetset());
    // One Qt widgetset at a time.
    EXPECT_THROW(TQtWidgetset(), EInvalidOperation);
    first.reset();
    EXPECT_EQ(&Widgetset(), &second.Widgetset());
    second.Bar().StatPanel->SetCaption("Still here");
  }
  EXPECT_THROW(Widgetset(), EInvalidOperation);

  // A widgetset the program makes itself is the one the bars use.
  {
    TQtWidgetset own;
    QtStatusBar bar;
    EXPECT_EQ(&bar.Widgetset(), &own);
  }
  EXPECT_THROW(Widgetset(), EInvalidOperation);
}

TEST(QtSharedWidgetset, IsMadeOnlyOnTheApplicationsThread) {
  Application();
  bool refused = false;
  std::thread([&] {
    try {
      TQtWidgetset widgetset;
    } catch (const EInvalidOperation&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
}

TEST(QtSharedWidgetset, MakesAnApplicationOfItsOwnWhenTheProgramHasNone) {
  if (QCoreApplication::instance() != nullptr)
    GTEST_SKIP() << "an earlier test of this run made the program's application";
  std::shared_ptr<TQtWidgetset> widgetset = TQtWidgetset::Shared();
  EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  EXPECT_EQ(TQtWidgetset::Shared(), widgetset);
  widgetset.reset();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// A worker's "done, close the window": the posted work frees the last bar, and with it
// the shared widgetset, while the widgetset's queue is running it. The work after it in
// the queue still runs; the widgetset goes once the queue has returned to the loop.
TEST(QtSharedWidgetset, PostedWorkThatFreesTheLastBarRunsOnAndTheWidgetsetGoesAfter) {
  Application();
  auto bar = std::make_unique<QtStatusBar>();
  TQtWidgetset& widgetset = bar->Widgetset();
  std::vector<std::string> ran;
  std::thread([&] {
    widgetset.Post([&] {
      bar.reset();
      ran.push_back("closed");
    });
    widgetset.Post([&] { ran.push_back("after"); });
  }).join();
  for (int i = 0; i < 20 && ran.size() < 2; ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"closed", "after"}));
  EXPECT_THROW(Widgetset(), EInvalidOperation);

  // A bar made while the widgetset waits to go keeps it.
  bar = std::make_unique<QtStatusBar>();
  TQtWidgetset* first = &bar->Widgetset();
  std::unique_ptr<QtStatusBar> next;
  first->Post([&] {
    bar.reset();
    next = std::make_unique<QtStatusBar>();
  });
  for (int i = 0; i < 20 && next == nullptr; ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(&Widgetset(), first);
  next->Bar().StatPanel->SetCaption("Still here");
  next.reset();
  EXPECT_THROW(Widgetset(), EInvalidOperation);
}
