// What Lumo::QtStatusBar tells assistive technology through Qt's accessibility interfaces:
// one status-bar node, whose children are the seven panels and the widgets beside them
// in their order on screen, each indicator named by what it shows, or when its key is
// off, by the key and "off".

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QMainWindow>
#include <string>
#include <vector>

#include <lumo/qt/QtStatusBar.h>
#include "TestEnvironment.h"

using Panel = Lumo::QtStatusBar::Panel;

namespace {

std::vector<std::string> Names(QAccessibleInterface& node) {
  std::vector<std::string> names;
  for (int i = 0; i < node.childCount(); ++i)
    names.push_back(node.child(i)->text(QAccessible::Name).toStdString());
  return names;
}

// How many nodes of the tree under node (node included) have role.
int CountRole(QAccessibleInterface& node, QAccessible::Role role) {
  int count = node.role() == role;
  for (int i = 0; i < node.childCount(); ++i) count += CountRole(*node.child(i), role);
  return count;
}

}  // namespace

TEST(QtStatusBarAccessibility, TheBarIsOneStatusBarNodeOfItsPanelsAndWidgets) {
  QMainWindow window;
  auto* status = new QtStatusBar(&window);
  window.setStatusBar(status);
  status->setSizeGripEnabled(false);
  status->setStatusText("Ready");
  status->setDatePattern("'date'");
  status->setTimePattern("'time'");
  auto* label = new QLabel("Line 1");
  status->addPermanentWidget(label);
  window.resize(700, 200);
  window.show();
  ASSERT_TRUE(WaitUntil([&] {
    return status->panelText(Panel::Time) == "time" && label->isVisible() &&
           label->x() > status->Bar().StatPanel->GetWidth();
  }));

  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(CountRole(*top, QAccessible::StatusBar), 1);
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(status);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  EXPECT_EQ(bar->text(QAccessible::Name), "");
  // Left to right, the widget between the status panel and the indicators; each off.
  EXPECT_EQ(Names(*bar),
            (std::vector<std::string>{"Ready", "Line 1", "Scroll Lock off", "Insert off",
                                      "Caps Lock off", "Num Lock off", "date", "time"}));
  for (int i = 0; i < bar->childCount(); ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface* child = bar->child(i);
    EXPECT_EQ(child->parent(), bar);
    EXPECT_EQ(bar->indexOfChild(child), i);
    EXPECT_EQ(bar->childAt(child->rect().center().x(), child->rect().center().y()), child);
  }
  // The program's name for its bar is the node's.
  status->setAccessibleName("Editor status");
  EXPECT_EQ(bar->text(QAccessible::Name), "Editor status");
}

// An indicator is named by the text it shows while its key is on, and by its key and "off"
// while it is off.
TEST(QtStatusBarAccessibility, AnIndicatorThatIsOffSaysSo) {
  QtStatusBar status;
  status.resize(600, 27);
  status.show();
  ASSERT_TRUE(WaitUntilPainted(*status.Bar().CapPanel->Panel));
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&status);
  ASSERT_NE(bar, nullptr);
  QAccessibleInterface* caps = bar->child(3);
  ASSERT_NE(caps, nullptr);
  const bool on = (Ws().GetKeyState(VK_CAPITAL) & 1) != 0;
  for (bool expected : {!on, on}) {
    Probe().SendKey(status.Bar(), VK_CAPITAL, true);
    Probe().SendKey(status.Bar(), VK_CAPITAL, false);
    EXPECT_TRUE(WaitUntil([&] {
      return caps->text(QAccessible::Name) == (expected ? "CAP" : "Caps Lock off");
    })) << caps->text(QAccessible::Name).toStdString();
  }
}
