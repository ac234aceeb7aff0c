// A Qt program that makes no widgetset of its own: the first Lumo::QtStatusBar attaches one
// to the program's QApplication, every bar shares it, and it goes with the last of them.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <thread>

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
