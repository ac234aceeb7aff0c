/*
 * Checks layout, repainting, font inheritance and tab order of controls against a headless
 * widgetset. Most tests put panels in a 200 by 100 host made by one fixture and then call
 * HandleNeeded on the form, because aligned children are placed only once a window exists; later
 * writes are laid out at once. The expected numbers follow from the host's size and the order in
 * which its children were created. The tests outside the fixture make their own widgetset and
 * form, and some pass a form through the text writer, checker or reader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <lumo/ClassRegistry.h>
#include <lumo/Exceptions.h>
#include <lumo/FormParser.h>
#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/StdCtrls.h>

#include <lumo/Form.h>
#include <lumo/Panel.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

class Layout : public ::testing::Test {
 protected:
  // Without the outer bevel the whole 200 by 100 is client area, which the positions expected
  // below rely on.
  Layout() : form(nullptr) {
    form.SetBounds(0, 0, 400, 300);
    host = Child(form, alNone, 200, 100);
    host->SetBevelOuter(bvNone);
  }

  // The parent is also the owner, so the panel is freed with it and a test need not delete it.
  // Bounds and alignment are set before SetParent, so the child has both when it joins the parent.
  static TPanel* Child(TWinControl& parent, TAlign align, int width, int height) {
    auto* p = new TPanel(&parent);
    p->SetBounds(0, 0, width, height);
    p->SetAlign(align);
    p->SetParent(&parent);
    return p;
  }

  // Declared before form, so it is built first and destroyed last, and outlives the form's
  // windows.
  THeadlessWidgetset ws;
  TForm form;
  TPanel* host;
};

TRect Rect(const TControl& c) {
  return c.BoundsRect();
}

}  // namespace

// Top and bottom take the full width first, which leaves 100 - 10 - 20 = 70 of height for left and
// right. The client then gets 200 - 30 - 40 = 130 across, although it was created first.
TEST_F(Layout, EachAlignmentTakesItsEdgeInOrderAndClientTakesTheRest) {
  // Created in an order different from the order alignments are served.
  TPanel* client = Child(*host, alClient, 5, 5);
  TPanel* right = Child(*host, alRight, 40, 5);
  TPanel* left = Child(*host, alLeft, 30, 5);
  TPanel* bottom = Child(*host, alBottom, 5, 20);
  TPanel* top = Child(*host, alTop, 5, 10);
  TPanel* free = Child(*host, alNone, 7, 8);
  free->SetBounds(3, 4, 7, 8);
  form.HandleNeeded();

  EXPECT_EQ(Rect(*top), Bounds(0, 0, 200, 10));
  EXPECT_EQ(Rect(*bottom), Bounds(0, 80, 200, 20));
  EXPECT_EQ(Rect(*left), Bounds(0, 10, 30, 70));
  EXPECT_EQ(Rect(*right), Bounds(160, 10, 40, 70));
  EXPECT_EQ(Rect(*client), Bounds(30, 10, 130, 70));
  EXPECT_EQ(Rect(*free), Bounds(3, 4, 7, 8));
  EXPECT_EQ(ws.PeerOf(*right)->Bounds, Bounds(160, 10, 40, 70));
}

TEST_F(Layout, SameAlignmentPacksInCreationOrderFromTheEdge) {
  TPanel* first = Child(*host, alRight, 40, 5);
  TPanel* second = Child(*host, alRight, 75, 5);
  TPanel* rest = Child(*host, alClient, 5, 5);
  form.HandleNeeded();
  // The first child made lies nearest the edge: 200 - 40 = 160, then 160 - 75 = 85, which is also
  // the width left for the client.
  EXPECT_EQ(first->GetLeft(), 160);
  EXPECT_EQ(second->GetLeft(), 85);
  EXPECT_EQ(rest->GetWidth(), 85);
}

TEST_F(Layout, ClientAreaShrinksByBorderWidthAndBevels) {
  host->SetBevelOuter(bvRaised);
  host->SetBevelInner(bvLowered);
  host->SetBevelWidth(2);
  host->SetBorderWidth(3);
  TPanel* client = Child(*host, alClient, 5, 5);
  form.HandleNeeded();
  // Each side loses 3 for the border and 2 for each of the two bevels, 7 in all. TRect takes
  // edges, not a size, so the right one is 200 - 7 = 193 and the bottom one 100 - 7 = 93.
  EXPECT_EQ(Rect(*client), TRect(7, 7, 193, 93));
}

TEST_F(Layout, HiddenChildTakesNoRoomAndTakesItsPlaceAgainWhenShown) {
  TPanel* a = Child(*host, alRight, 40, 5);
  TPanel* b = Child(*host, alRight, 30, 5);
  TPanel* c = Child(*host, alRight, 20, 5);
  TPanel* rest = Child(*host, alClient, 5, 5);
  form.HandleNeeded();
  b->SetVisible(false);
  // c closes the gap against a: 160 - 20 = 140.
  EXPECT_EQ(c->GetLeft(), 140);
  EXPECT_EQ(rest->GetWidth(), 140);
  b->SetVisible(true);
  // b returns between a and c, not at the end of the row, so the order does not depend on when a
  // child was last shown.
  EXPECT_EQ(a->GetLeft(), 160);
  EXPECT_EQ(b->GetLeft(), 130);
  EXPECT_EQ(c->GetLeft(), 110);
  EXPECT_EQ(rest->GetWidth(), 110);
}

TEST_F(Layout, InADesignerAHiddenChildKeepsItsRoom) {
  host->SetDesigning(true);
  TPanel* a = Child(*host, alRight, 40, 5);
  TPanel* b = Child(*host, alRight, 30, 5);
  TPanel* c = Child(*host, alRight, 20, 5);
  TPanel* rest = Child(*host, alClient, 5, 5);
  b->SetVisible(false);
  form.HandleNeeded();
  EXPECT_EQ(a->GetLeft(), 160);
  EXPECT_EQ(b->GetLeft(), 130);
  EXPECT_EQ(c->GetLeft(), 110);
  EXPECT_EQ(rest->GetWidth(), 110);
}

TEST_F(Layout, ChildHiddenBeforeTheFirstLayoutFindsItsPlaceInOrder) {
  TPanel* a = Child(*host, alRight, 40, 5);
  TPanel* b = Child(*host, alRight, 30, 5);
  // Hidden before any layout, b has no earlier place to go back to; its position between a and c
  // has to come from the order of creation.
  b->SetVisible(false);
  TPanel* c = Child(*host, alRight, 20, 5);
  form.HandleNeeded();
  EXPECT_EQ(c->GetLeft(), 140);
  b->SetVisible(true);
  EXPECT_EQ(a->GetLeft(), 160);
  EXPECT_EQ(b->GetLeft(), 130);
  EXPECT_EQ(c->GetLeft(), 110);
}

TEST_F(Layout, TooNarrowParentNeverGivesANegativeSize) {
  host->SetWidth(50);
  TPanel* a = Child(*host, alRight, 40, 5);
  TPanel* b = Child(*host, alRight, 40, 5);
  TPanel* rest = Child(*host, alClient, 5, 5);
  form.HandleNeeded();
  // a takes 40 of the 50 and starts at 10. b still gets its full 40 and sticks out on the left at
  // 10 - 40 = -30, so nothing remains for the client and its width stops at 0.
  EXPECT_EQ(a->GetLeft(), 10);
  EXPECT_EQ(b->GetLeft(), -30);
  EXPECT_EQ(rest->GetWidth(), 0);
  b->SetWidth(-1);  // kept as written, and takes the room of none
  EXPECT_EQ(b->GetWidth(), -1);
  EXPECT_EQ(rest->GetWidth(), 10);
  // GetWidth gives back the -1 as written, but the rectangle counts it as 0, so its right edge
  // does not fall left of its left edge.
  EXPECT_EQ(b->BoundsRect(), Bounds(10, 0, 0, 100));
}

TEST_F(Layout, RunsOnlyOnceThereIsAWindowAndAgainOnResize) {
  TPanel* rest = Child(*host, alClient, 5, 5);
  EXPECT_EQ(rest->GetWidth(), 5);
  form.HandleNeeded();
  EXPECT_EQ(rest->GetWidth(), 200);
  host->SetBounds(0, 0, 250, 60);
  EXPECT_EQ(Rect(*rest), Bounds(0, 0, 250, 60));
  rest->SetWidth(10);  // an aligned child cannot leave its place
  EXPECT_EQ(rest->GetWidth(), 250);
}

TEST_F(Layout, SameValueWritesChangeNothing) {
  TPanel* p = Child(*host, alRight, 40, 5);
  TPanel* q = Child(*host, alLeft, 40, 5);
  const std::string longText(300, 'x');  // kept cut to 255: the same text again
  p->SetCaption("CAP");
  q->SetCaption(longText);
  form.HandleNeeded();
  // Counted after HandleNeeded, so repaints from the first layout are not mistaken for repaints
  // from the writes below.
  const int before = ws.Invalidations(*p), beforeLong = ws.Invalidations(*q);
  q->SetCaption(longText);
  q->SetCaption(longText.substr(0, 255));
  EXPECT_EQ(ws.Invalidations(*q), beforeLong);
  p->SetCaption("CAP");
  p->SetColor(p->GetColor());
  p->GetFont()->SetHeight(p->GetFont()->GetHeight());
  p->SetAlignment(p->GetAlignment());
  p->SetBevelInner(p->GetBevelInner());
  p->SetVisible(true);
  p->SetBounds(p->GetLeft(), p->GetTop(), p->GetWidth(), p->GetHeight());
  EXPECT_EQ(ws.Invalidations(*p), before);
  EXPECT_EQ(ws.Invalidations(*host), 0);
  // A real change must move the counter, or the equal counts above would prove nothing.
  p->SetCaption("NUM");
  EXPECT_EQ(ws.Invalidations(*p), before + 1);
}

TEST_F(Layout, ChildrenFollowTheParentsFontAndColourUntilGivenTheirOwn) {
  TPanel* p = Child(*host, alNone, 5, 5);
  p->SetParentColor(true);
  host->SetColor(clRed);
  host->GetFont()->SetHeight(-20);
  EXPECT_EQ(p->GetColor(), clRed);
  EXPECT_EQ(p->GetFont()->GetHeight(), -20);
  EXPECT_TRUE(p->GetParentFont());
  // Writing to the font object is enough to stop following. The height of -20 taken over earlier
  // stays, and the host's later -30 no longer arrives.
  p->GetFont()->SetColor(clBlue);
  EXPECT_FALSE(p->GetParentFont());
  host->GetFont()->SetHeight(-30);
  EXPECT_EQ(p->GetFont()->GetHeight(), -20);
  p->SetColor(clLime);
  EXPECT_FALSE(p->GetParentColor());
}

// A control that follows its parent's font holds no copy of it until asked for its own:
// thousands of panels would otherwise hold thousands of copies of one font.
TEST_F(Layout, FollowersShowTheirParentsFontObjectAndRepaintWhenItsFontChanges) {
  TPanel* p = Child(*host, alNone, 5, 5);
  TPanel* q = Child(*p, alNone, 3, 3);
  form.HandleNeeded();
  EXPECT_EQ(&q->ShownFont(), &form.ShownFont());
  EXPECT_EQ(&p->ShownFont(), &form.ShownFont());

  // Another value the children follow is no change of their font.
  const int before = ws.Invalidations(*q);
  host->SetShowHint(true);
  host->SetColor(clRed);
  EXPECT_EQ(ws.Invalidations(*q), before);
  // The change reaches q through host and p, which show the form's font too, and repaints it just
  // once.
  form.GetFont()->SetHeight(-20);
  EXPECT_EQ(q->ShownFont().GetHeight(), -20);
  EXPECT_EQ(ws.Invalidations(*q), before + 1);

  // Asked for, a follower's own font is a copy of what it shows, and it keeps following.
  TFont* own = q->GetFont();
  EXPECT_NE(own, &form.ShownFont());
  EXPECT_TRUE(own->SameAs(form.ShownFont()));
  EXPECT_EQ(&q->ShownFont(), own);
  EXPECT_TRUE(q->GetParentFont());
  // The copy is brought up to date because q still follows; only a write through the copy itself
  // would end that.
  form.GetFont()->SetHeight(-24);
  EXPECT_EQ(own->GetHeight(), -24);

  // Moved to a parent of another font it shows that one; taken off its parent it keeps
  // what it shows.
  TPanel* other = Child(form, alNone, 50, 50);
  other->GetFont()->SetHeight(-30);
  TPanel* r = Child(*host, alNone, 3, 3);
  r->SetParent(other);
  EXPECT_EQ(r->ShownFont().GetHeight(), -30);
  auto* label = new TLabel(host);
  label->SetCaption("Text");
  label->SetParent(host);
  const int height = label->GetHeight();
  label->SetParent(other);  // which measures it in the larger font
  EXPECT_GT(label->GetHeight(), height);
  r->SetParent(nullptr);
  other->GetFont()->SetHeight(-40);
  EXPECT_EQ(r->ShownFont().GetHeight(), -30);
  // One that stops following keeps the font it showed as its own.
  p->SetParentFont(false);
  form.GetFont()->SetHeight(-50);
  EXPECT_EQ(p->ShownFont().GetHeight(), -24);
}

TEST_F(Layout, PublishedPropertiesOfAPanelAreInStoredOrder) {
  std::vector<std::string_view> names;
  // Names are compared in order, so a published property added to the panel needs its entry at the
  // matching place in this list.
  for (const TPropInfo* p : TPanel::StaticClass().Properties()) names.push_back(p->Name);
  const std::vector<std::string_view> expected = {
      "Left",        "Top",         "Width",       "Height",     "Cursor",         "Hint",
      "HelpContext", "Align",       "Alignment",   "BevelInner", "BevelOuter",     "BevelWidth",
      "BorderWidth", "BorderStyle", "Enabled",     "Caption",    "Color",          "Ctl3D",
      "Font",        "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "ShowHint",
      "TabOrder",    "Visible",     "OnClick",     "OnDblClick"};
  EXPECT_EQ(names, expected);
}

TEST_F(Layout, TabOrderFollowsInsertionAndMovesOnWrite) {
  TPanel* a = Child(form, alNone, 5, 5);
  TPanel* b = Child(form, alNone, 5, 5);
  EXPECT_EQ(host->GetTabOrder(), 0);
  EXPECT_EQ(b->GetTabOrder(), 2);
  // The row host, a, b becomes b, host, a: the others shift so that no two children share a
  // number.
  b->SetTabOrder(0);
  EXPECT_EQ(b->GetTabOrder(), 0);
  EXPECT_EQ(host->GetTabOrder(), 1);
  EXPECT_EQ(a->GetTabOrder(), 2);
  a->SetTabOrder(99);  // clamped to the last place
  EXPECT_EQ(a->GetTabOrder(), 2);
}

// Each windowed child knows its place, through moves and removals alike.
TEST_F(Layout, TabOrderIsEachChildsPlaceAfterMovesAndRemovals) {
  std::vector<TPanel*> panels{host};
  for (int i = 0; i < 9; ++i) panels.push_back(Child(form, alNone, 5, 5));
  // By index the row becomes 0 7 1 2 3 4 5 6 8 9, then 0 7 1 3 4 5 6 8 2 9, and after the two
  // deletions 7 1 3 5 6 8 2 9. That leaves panel 7 at place 0 and panel 2 at place 6.
  panels[7]->SetTabOrder(1);
  panels[2]->SetTabOrder(8);
  delete panels[4];
  // This is host, so the fixture's pointer must not be used after it.
  delete panels[0];
  ASSERT_EQ(form.TabControlCount(), 8);
  for (int i = 0; i < form.TabControlCount(); ++i) EXPECT_EQ(form.TabControl(i)->GetTabOrder(), i);
  EXPECT_EQ(panels[7]->GetTabOrder(), 0);
  EXPECT_EQ(panels[2]->GetTabOrder(), 6);
}

// A parent holds as many windowed children as TabOrder has places, so that whatever the
// writer stores reads back; the one too many is refused and stays without a parent.
TEST(Controls, WindowedChildrenBeyondTheLastTabOrderAreRefused) {
  THeadlessWidgetset ws;
  RegisterLibraryClasses();
  TForm form(nullptr);
  form.SetName("Form1");
  // Places run from 0 to 32767, so these panels fill every one of them.
  for (int i = 0; i < 32768; ++i) (new TPanel(&form))->SetParent(&form);
  auto* extra = new TPanel(&form);
  EXPECT_THROW(extra->SetParent(&form), EInvalidOperation);
  EXPECT_EQ(extra->GetParent(), nullptr);
  EXPECT_EQ(form.TabControlCount(), 32768);
  (new TLabel(&form))->SetParent(&form);  // a graphic control takes no place
  delete extra;

  const std::string text = WriteForm(form);
  EXPECT_NE(text.find("TabOrder = 32767\n"), std::string::npos);
  // CheckForm returns a message for each fault, so an empty list means that every stored TabOrder
  // was accepted.
  EXPECT_EQ(CheckForm(ParseForm(text, "many"), "many"), std::vector<std::string>{});
}

TEST(Controls, ParentDestroysChildrenItDoesNotOwn) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* outer = new TPanel(&form);
  outer->SetParent(&form);
  auto* unowned = new TPanel(nullptr);
  unowned->SetParent(outer);
  // Makes the windows first, so that deleting outer has the child's window to take down as well.
  form.HandleNeeded();
  delete outer;  // takes the unowned child and its window with it; the sanitizer checks
  EXPECT_EQ(form.ControlCount(), 0);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(Controls, TabOrdersOfAStoredFormReadBackWhateverTheOrderOfCreation) {
  THeadlessWidgetset ws;
  RegisterLibraryClasses();
  std::string text = "object Form1: TForm\n";
  // Panel0 asks for place 3 while it is still the only child, where a direct write would be
  // clamped to 0. The stored numbers must hold once the whole form is read.
  const int orders[] = {3, 1, 0, 2};
  for (int i = 0; i < 4; ++i)
    text += "  object Panel" + std::to_string(i) +
            ": TPanel\n    TabOrder = " + std::to_string(orders[i]) + "\n  end\n";
  text += "end\n";
  std::unique_ptr<TComponent> root(ReadComponent(text, "tabs", nullptr));
  for (int i = 0; i < 4; ++i) {
    auto* panel = dynamic_cast<TWinControl*>(root->FindComponent("Panel" + std::to_string(i)));
    EXPECT_EQ(panel->GetTabOrder(), orders[i]) << i;
  }
}
