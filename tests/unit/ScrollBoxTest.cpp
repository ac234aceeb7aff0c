/*
 * Follows the scroll range a scroll box reports to its window while its controls are added,
 * hidden, resized and deleted.
 */
#include <gtest/gtest.h>

#include <lumo/Form.h>
#include <lumo/Panel.h>
#include <lumo/ScrollBox.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

TEST(ScrollBox, TellsItsWindowHowFarItsControlsReachWheneverThatChanges) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* box = new TScrollBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 435, 193);
  auto* a = new TPanel(&form);
  a->SetBounds(16, 22, 113, 209);
  a->SetParent(box);
  form.HandleNeeded();
  THeadlessPeer* peer = ws.PeerOf(*box);
  EXPECT_EQ(peer->Kind, TWindowKind::ScrollBox);
  // The range is the furthest right and bottom edge of the visible controls: 16 + 113 = 129 and 22
  // + 209 = 231. With the second panel it is 448 + 113 = 561 and 246 + 33 = 279.
  EXPECT_EQ(peer->ScrollRange, (TPoint{129, 231}));

  auto* b = new TPanel(&form);
  b->SetBounds(448, 246, 113, 33);
  b->SetParent(box);
  EXPECT_EQ(peer->ScrollRange, (TPoint{561, 279}));  // past the box: scroll bars show
  b->SetVisible(false);
  EXPECT_EQ(peer->ScrollRange, (TPoint{129, 231}));
  a->SetBounds(0, 0, 100, 50);
  EXPECT_EQ(peer->ScrollRange, (TPoint{100, 50}));  // within the box: none
  delete a;
  EXPECT_EQ(peer->ScrollRange, (TPoint{0, 0}));
}
