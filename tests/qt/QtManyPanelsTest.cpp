// Many panels on the Qt widgetset cost what Qt's own frames cost: a panel is opaque to Qt
// (Qt paints nothing beneath it) only while a repaint of its own is due, and when a parent
// goes, the widgets of all its windowed children go with the first of them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <lumo/Form.h>
#include <lumo/Panel.h>
#include "TestEnvironment.h"

namespace {

// A shown form with sixty small panels that overlap each other, as a stored form of many
// panels lays them out, and one panel apart from them.
class QtManyPanels : public ::testing::Test {
 protected:
  QtManyPanels() : form(nullptr), apart(new TPanel(&form)) {
    form.SetBounds(30, 40, 400, 300);
    for (int k = 0; k < 60; ++k) {
      auto* panel = new TPanel(&form);
      panel->SetBounds(k % 30 * 3, k % 20 * 2, 16, 6);
      panel->SetParent(&form);
      panels.push_back(panel);
    }
    apart->SetBounds(300, 200, 60, 20);
    apart->SetParent(&form);
    form.Show();
    WaitUntilPainted(*apart);
    WaitUntilPainted(*panels.front());
  }

  int OpaquePanels() const {
    int opaque = 0;
    for (const TPanel* panel : panels) opaque += Probe().WidgetOpaque(*panel) ? 1 : 0;
    return opaque + (Probe().WidgetOpaque(*apart) ? 1 : 0);
  }

  TForm form;
  TPanel* apart;
  std::vector<TPanel*> panels;
};

// Qt subtracts each opaque sibling from what every sibling beneath it paints, and keeps the
// region of each step: for thousands of opaque panels that costs the square of their number.
TEST_F(QtManyPanels, APanelIsOpaqueOnlyFromItsRepaintRequestToItsPaint) {
  EXPECT_EQ(OpaquePanels(), 0);
  // The form's client area paints every pixel of itself for good.
  EXPECT_TRUE(Probe().WidgetOpaque(form));

  for (TPanel* panel : {panels[30], apart}) {
    const int paints = Probe().PaintCount(*panel);
    panel->SetCaption("New");
    EXPECT_TRUE(Probe().WidgetOpaque(*panel));
    EXPECT_EQ(OpaquePanels(), 1);
    EXPECT_TRUE(WaitUntil([&] { return Probe().PaintCount(*panel) > paints; }));
    EXPECT_EQ(OpaquePanels(), 0);
  }

  // Opaque while it repaints, the panel that no sibling overlaps paints alone.
  const int formPaints = Probe().PaintCount(form), paints = Probe().PaintCount(*apart);
  apart->SetCaption("Newer");
  EXPECT_TRUE(WaitUntil([&] { return Probe().PaintCount(*apart) > paints; }));
  RunFor(30);
  EXPECT_EQ(Probe().PaintCount(form), formPaints);
}

// Counts, as it is destroyed, the controls that still have widgets.
class TWidgetCensus : public TComponent {
 public:
  TWidgetCensus(TComponent* owner, std::vector<TPanel*> controls, int& widgets)
      : TComponent(owner), controls_(std::move(controls)), widgets_(widgets) {}
  ~TWidgetCensus() override {
    widgets_ = 0;
    for (const TPanel* control : controls_)
      widgets_ += Probe().WidgetClass(*control).empty() ? 0 : 1;
  }

 private:
  std::vector<TPanel*> controls_;
  int& widgets_;
};

// One by one, newest first as their controls go, Qt would mark where each child stood for a
// repaint and look for each from the front of its parent's list: the square of their number.
TEST(QtPanelChildren, WhenTheirParentGoesAllItsChildrensWidgetsGoWithTheFirst) {
  // The children owned by their parent, which goes from a form that stays; or, as a stored
  // form makes them, all owned by the form, which goes.
  for (const bool formGoes : {false, true}) {
    SCOPED_TRACE(formGoes ? "the form goes" : "the parent goes");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(30, 40, 400, 300);
    auto* parent = new TPanel(form.get());
    parent->SetBounds(10, 10, 300, 200);
    parent->SetParent(form.get());
    TComponent* owner = formGoes ? static_cast<TComponent*>(form.get()) : parent;
    std::vector<TPanel*> children;
    auto addChild = [&] {
      auto* child = new TPanel(owner);
      child->SetBounds(static_cast<int>(children.size()) * 5, 20, 40, 20);
      child->SetParent(parent);
      children.push_back(child);
    };
    for (int i = 0; i < 40; ++i) addChild();
    int widgets = -1;
    // Destroyed after the newest child, before the others.
    new TWidgetCensus(owner, children, widgets);
    addChild();
    form->Show();
    ASSERT_TRUE(WaitUntilPainted(*children.front()));

    const int formPaints = Probe().PaintCount(*form);
    if (formGoes) {
      form.reset();
    } else {
      delete parent;
      // Qt repaints where the parent stood.
      EXPECT_TRUE(WaitUntil([&] { return Probe().PaintCount(*form) > formPaints; }));
    }
    EXPECT_EQ(widgets, 0);
  }
}

}  // namespace
