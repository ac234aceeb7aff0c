#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/ClockTimer.h>
#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "PanelRoles.h"

using namespace Lumo;

namespace {

// A form whose client area is 435 × 220 with a new bar docked at its bottom.
class StatusBar : public ::testing::Test {
 protected:
  // The size is set before the bar gets its parent, and HandleNeeded comes last, so that the first
  // layout and the window peers exist when a test body starts.
  StatusBar() : form(nullptr) {
    form.SetClientWidth(435);
    form.SetClientHeight(220);
    bar = new TLumoStatusBar(&form);
    bar->SetName("LumoStatusBar1");
    bar->SetParent(&form);
    form.HandleNeeded();
  }

  // Panels from left to right, as they stand on screen.
  std::vector<TPanelOptions*> LeftToRight() const { return LumoTest::LeftToRight(*bar); }
  std::vector<int> Lefts() const {
    std::vector<int> v;
    for (TPanelOptions* o : LeftToRight()) v.push_back(o->Panel->GetLeft());
    return v;
  }
  std::vector<int> Widths() const {
    std::vector<int> v;
    for (TPanelOptions* o : LeftToRight()) v.push_back(o->GetWidth());
    return v;
  }

  // Declaration order matters: the widgetset is made before the form and destroyed after it. The
  // form owns the bar, so the fixture never deletes it.
  THeadlessWidgetset ws;
  TForm form;
  TLumoStatusBar* bar;
};

using V = std::vector<int>;

}  // namespace

// The margin leaves 435 - 2 = 433 pixels. The six fixed panels take 4 × 40 + 75 + 100 = 335, and
// the status panel gets the remaining 98.
TEST_F(StatusBar, NewBarLaysOutSevenPanelsInsideAOnePixelMargin) {
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 193, 435, 27));
  EXPECT_EQ(Widths(), (V{98, 40, 40, 40, 40, 75, 100}));
  EXPECT_EQ(Lefts(), (V{1, 99, 139, 179, 219, 259, 334}));
  for (TPanelOptions* o : LeftToRight()) {
    EXPECT_EQ(o->Panel->GetTop(), 1);
    EXPECT_EQ(o->Panel->GetHeight(), 25);
    EXPECT_EQ(ws.PeerOf(*o->Panel)->Bounds, o->Panel->BoundsRect());
  }
  // Widening the date panel from 75 to 100 takes 25 pixels from the status panel: 98 - 25 = 73.
  bar->DatePanel->SetWidth(100);
  EXPECT_EQ(Widths(), (V{73, 40, 40, 40, 40, 100, 100}));
}

TEST_F(StatusBar, ConstructionGivesThePanelsTheirLookAndPatterns) {
  EXPECT_EQ(bar->GetAlign(), alBottom);
  EXPECT_EQ(bar->GetBevelOuter(), bvNone);
  EXPECT_EQ(bar->GetBorderWidth(), 1);
  for (TPanelOptions* o : LeftToRight()) {
    EXPECT_EQ(o->GetBevelInner(), bvLowered);
    EXPECT_EQ(o->GetBevelOuter(), bvRaised);
    EXPECT_EQ(o->GetBorderStyle(), bsSingle);
    EXPECT_EQ(o->GetAlignment(), taCenter);
    EXPECT_EQ(o->GetColor(), clBtnFace);
    EXPECT_EQ(o->Panel->Owner(), bar);
    EXPECT_EQ(o->Panel->GetParent(), bar);
  }
  EXPECT_EQ(bar->DatePanel->Display, "mm/dd/yy");
  EXPECT_EQ(bar->TimePanel->Display, "h:mm:ss AM/PM");
  EXPECT_TRUE(bar->CapPanel->Display.empty());
  EXPECT_EQ(bar->ComponentCount(), 9);  // seven panels and two timers
  // The 1000 ms timer drives the time and date, the 10 ms timer the four key indicators.
  EXPECT_EQ(ws.ActiveTimerIntervals(), (std::vector<unsigned>{1000, 10}));
}

// The 40 pixels of the hidden panel go to the status panel (98 + 40 = 138), and the panel to the
// left of the gap moves right from 99 to 139. Showing it again must restore its old place in the
// order, not put it at an end.
TEST_F(StatusBar, HidingAnIndicatorClosesTheGapAndShowingRestoresIt) {
  bar->InsertPanel->SetVisible(false);
  EXPECT_EQ(bar->ScrollPanel->Panel->GetLeft(), 139);
  EXPECT_EQ(bar->StatPanel->GetWidth(), 138);
  bar->InsertPanel->SetVisible(true);
  EXPECT_EQ(Widths(), (V{98, 40, 40, 40, 40, 75, 100}));
  EXPECT_EQ(Lefts(), (V{1, 99, 139, 179, 219, 259, 334}));
}

// Hiding happens before the bar has a parent, so the panel has no earlier position to return to.
// Its place at 179 has to come from the fixed order of the panels.
TEST_F(StatusBar, PanelHiddenBeforeTheFirstLayoutTakesItsPlaceWhenShown) {
  TForm other(nullptr);
  other.SetBounds(0, 0, 441, 264);
  auto* b = new TLumoStatusBar(&other);
  b->CapPanel->SetVisible(false);
  b->SetParent(&other);
  other.HandleNeeded();
  EXPECT_EQ(b->StatPanel->GetWidth(), 138);
  b->CapPanel->SetVisible(true);
  EXPECT_EQ(b->CapPanel->Panel->GetLeft(), 179);
  EXPECT_EQ(b->StatPanel->GetWidth(), 98);
}

TEST_F(StatusBar, StatusPanelAbsorbsEveryChangeAndNeverGoesNegative) {
  bar->StatPanel->SetWidth(10);  // no lasting effect
  EXPECT_EQ(bar->StatPanel->GetWidth(), 98);
  // The fixed panels keep their widths and stay against the right edge: the status panel gets 485
  // - 2 - 335 = 148, and the time panel starts at 485 - 1 - 100 = 384.
  form.SetClientWidth(435 + 50);
  EXPECT_EQ(bar->StatPanel->GetWidth(), 148);
  EXPECT_EQ(bar->TimePanel->Panel->GetLeft(), 384);
  // The room is 292 and the fixed panels need 335, so the remainder would be -43 and is held at 0.
  // The time panel still ends at the right margin: 294 - 1 - 100 = 193.
  form.SetClientWidth(294);  // narrower than the fixed panels
  EXPECT_EQ(bar->StatPanel->GetWidth(), 0);
  EXPECT_EQ(bar->TimePanel->Panel->GetLeft(), 193);
  bar->DatePanel->SetWidth(32767);  // far wider than its room
  EXPECT_EQ(bar->StatPanel->GetWidth(), 0);
  EXPECT_NO_THROW(ws.Paint(form));
}

// The layout with width 0 serves as the reference for -1. The option object reports the negative
// number unchanged, while the window gets a width of 0.
TEST_F(StatusBar, ANegativeWidthIsKeptAndTakesTheRoomOfNone) {
  bar->NumPanel->SetWidth(0);
  const std::vector<int> lefts = Lefts(), widths = Widths();
  bar->NumPanel->SetWidth(-1);  // as the demo writes for 65535
  EXPECT_EQ(bar->NumPanel->GetWidth(), -1);
  EXPECT_EQ(Lefts(), lefts);
  EXPECT_EQ(Widths()[0], widths[0]);
  EXPECT_EQ(ws.PeerOf(*bar->NumPanel->Panel)->Bounds, Bounds(lefts[4], 1, 0, 25));
  EXPECT_NO_THROW(ws.Paint(form));
}

// The sampled pixel lies where the red status panel stood, so grey proves that the bar itself is
// painted there. The caption's box is the 435 × 27 bar less its margin of one pixel on each side.
TEST_F(StatusBar, HidingTheStatusPanelUncoversTheBarsFaceAndCaption) {
  bar->SetCaption("LumoStatusBar1");
  bar->StatPanel->SetColor(clRed);
  bar->StatPanel->SetVisible(false);
  std::vector<THeadlessText> texts;
  THeadlessImage img = ws.Paint(*bar, &texts);
  EXPECT_EQ(img.Pixel(50, 12), (TRGB{192, 192, 192}));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].Text, "LumoStatusBar1");
  EXPECT_EQ(texts[0].Alignment, taCenter);
  EXPECT_EQ(texts[0].Rect, TRect(1, 1, 434, 26));
}

TEST_F(StatusBar, ColorWritesAllSevenPanelsInOrderButNotTheMargin) {
  ws.LogInvalidations = true;
  bar->SetColor(clRed);
  std::vector<const TWinControl*> expected;
  // The status panel comes first, then the others from right to left. Comparing the whole log also
  // proves that no panel is invalidated twice and that the bar itself is not invalidated.
  for (TPanelOptions* o : {bar->StatPanel, bar->TimePanel, bar->DatePanel, bar->NumPanel,
                           bar->CapPanel, bar->InsertPanel, bar->ScrollPanel})
    expected.push_back(o->Panel);
  EXPECT_EQ(ws.InvalidationLog, expected);

  THeadlessImage img = ws.Paint(*bar);
  const TRGB face{192, 192, 192}, red{255, 0, 0};
  EXPECT_EQ(img.Pixel(0, 0), face);
  EXPECT_EQ(img.Pixel(434, 26), face);
  EXPECT_EQ(img.Pixel(200, 0), face);
  for (TPanelOptions* o : LeftToRight())  // each panel's face, inside its bevels
    EXPECT_EQ(img.Pixel(o->Panel->GetLeft() + 5, 12), red);

  // The bar's color is read from the status panel alone, so a change to another panel does not
  // show in it.
  bar->NumPanel->SetColor(clBlue);
  EXPECT_EQ(bar->GetColor(), clRed);
  bar->StatPanel->SetColor(clLime);
  EXPECT_EQ(bar->GetColor(), clLime);
}

// GetFont hands out the status panel's live font object, so a change made through it reaches that
// panel only. SetFont copies the given font into the fonts of all seven panels, and the caller
// keeps its own object.
TEST_F(StatusBar, FontIsTheStatusPanelsOwnAndWritingItCopiesIntoAll) {
  TFont* font = bar->GetFont();
  EXPECT_EQ(font, bar->StatPanel->GetFont());
  font->SetColor(clRed);
  EXPECT_EQ(bar->StatPanel->GetFont()->GetColor(), clRed);
  EXPECT_EQ(bar->TimePanel->GetFont()->GetColor(), clWindowText);

  TFont given;
  given.SetName("Courier");
  given.SetHeight(-20);
  given.SetStyle({fsBold});
  bar->SetFont(&given);
  for (TPanelOptions* o : LeftToRight()) {
    EXPECT_NE(o->GetFont(), &given);
    EXPECT_TRUE(o->GetFont()->SameAs(given));
  }
  given.SetHeight(-8);  // copied, not shared
  EXPECT_EQ(bar->TimePanel->GetFont()->GetHeight(), -20);
}

// A new bar and its seven panels show the form's font object: none holds a copy of its own.
TEST_F(StatusBar, ANewBarAndItsPanelsHoldNoFontObjectsOfTheirOwn) {
  for (TPanelOptions* o : LeftToRight()) EXPECT_EQ(&o->Panel->ShownFont(), &form.ShownFont());
  EXPECT_EQ(&bar->ShownFont(), &form.ShownFont());
  ws.Advance(1000);
  for (TPanelOptions* o : LeftToRight()) EXPECT_EQ(&o->Panel->ShownFont(), &form.ShownFont());
}

TEST_F(StatusBar, ReplacingAnOptionObjectUsesItAndRejectsOneWithoutAPanel) {
  // The replacement borrows the existing panel, so the next key tick writes the caption through
  // the new option object and takes the text from its Display.
  TPanelOptions mine;
  mine.Panel = bar->CapPanel->Panel;
  mine.Display = "Caps";
  bar->SetCapPanel(&mine);
  EXPECT_EQ(bar->GetCapPanel(), &mine);
  ws.SetKeyState(VK_CAPITAL, true);
  ws.Advance(10);
  EXPECT_EQ(mine.GetCaption(), "Caps");

  // A refused object must leave the old one in place, because later ticks and layouts still go
  // through it.
  TPanelOptions empty;
  EXPECT_THROW(bar->SetNumPanel(&empty), EInvalidOperation);
  EXPECT_THROW(bar->SetNumPanel(nullptr), EInvalidOperation);
  EXPECT_NE(bar->GetNumPanel(), nullptr);
  EXPECT_NE(bar->GetNumPanel(), &empty);
  bar->CapPanel = bar->NumPanel;  // put a bar-owned object back before `mine` goes
}

// A bar given another bar's option objects goes back to its own for each role once the
// other bar, and with it their panels, is freed; the sanitizer checks that the freed
// objects are not read on the next ticks.
TEST_F(StatusBar, OptionObjectsLentByABarThatIsFreedAreNoLongerUsed) {
  TPanelOptions* const own[] = {bar->CapPanel, bar->TimePanel};
  auto* lender = new TLumoStatusBar(&form);
  lender->SetParent(&form);
  bar->SetCapPanel(lender->CapPanel);
  bar->SetTimePanel(lender->TimePanel);
  // Setting the same lent object twice must not make the bar take it for its own, or there would
  // be nothing valid to go back to after the delete.
  bar->SetCapPanel(lender->CapPanel);  // the same again
  delete lender;
  EXPECT_EQ(bar->GetCapPanel(), own[0]);
  EXPECT_EQ(bar->GetTimePanel(), own[1]);
  ws.SetKeyState(VK_CAPITAL, true);
  // One second covers a clock tick as well as key ticks, so both roles are written through the
  // restored objects.
  ws.Advance(1000);
  EXPECT_EQ(bar->CapPanel->GetCaption(), "CAP");
  EXPECT_EQ(bar->TimePanel->GetCaption(), "1:04:39 PM");
  bar->SetColor(clRed);
  EXPECT_EQ(bar->CapPanel->GetColor(), clRed);
}

// --- Live indicators on the virtual clock and the key table.

TEST_F(StatusBar, IndicatorIsOnWhileToggledOrHeldAndEmptyWhenOff) {
  ws.Advance(10);
  EXPECT_EQ(bar->CapPanel->GetCaption(), "");
  ws.SetKeyState(VK_CAPITAL, true);
  ws.SetKeyState(VK_NUMLOCK, true);
  ws.SetKeyState(VK_INSERT, true);
  ws.SetKeyState(VK_SCROLL, true);
  ws.Advance(10);
  EXPECT_EQ(bar->CapPanel->GetCaption(), "CAP");
  EXPECT_EQ(bar->NumPanel->GetCaption(), "NUM");
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "INS");
  EXPECT_EQ(bar->ScrollPanel->GetCaption(), "SCR");
  ws.SetKeyState(VK_CAPITAL, false, true);  // switched off while still held down
  ws.Advance(10);
  EXPECT_EQ(bar->CapPanel->GetCaption(), "CAP");
  // The caption is cleared only once the key is neither toggled nor held.
  ws.SetKeyState(VK_CAPITAL, false, false);
  ws.Advance(10);
  EXPECT_EQ(bar->CapPanel->GetCaption(), "");
}

// SetDisplay only stores the text, and the key tick writes it to the panel. A single blank counts
// as a text of its own, while an empty Display brings back the built-in one.
TEST_F(StatusBar, DisplayReplacesTheBuiltInTextWithinOneKeyTick) {
  ws.SetKeyState(VK_INSERT, true);
  ws.Advance(10);
  bar->InsertPanel->SetDisplay(" ");
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "INS");  // only the next tick shows it
  ws.Advance(10);
  EXPECT_EQ(bar->InsertPanel->GetCaption(), " ");
  bar->InsertPanel->SetDisplay("Overwrite");
  ws.Advance(10);
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "Overwrite");
  bar->InsertPanel->SetDisplay("");
  ws.Advance(10);
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "INS");
}

TEST_F(StatusBar, ClockTickFormatsTimeAndDateFromTheirPatterns) {
  struct Case {
    const char* timePattern;
    const char* datePattern;
    const char* time;
    const char* date;
  };
  // The time panel formats a value whose date part is zero, which as a TDateTime is 30 December
  // 1899, hence 12/30/99. The date panel formats a value whose time part is zero, and the default
  // form leaves that time out.
  const Case cases[] = {
      {"h:mm:ss AM/PM", "mm/dd/yy", "1:04:39 PM", "10/25/95"},
      {"hh:mm:ss AM/PM", "dddd d mmmm yyyy", "01:04:39 PM", "Wednesday 25 October 1995"},
      {"mm/dd/yy", "hh:nn:ss", "12/30/99", "00:00:00"},  // time has no date, date no time
      {"", "", "12/30/99 1:04:39 PM", "10/25/95"},       // the default form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timePattern);
    // Each round advances exactly 1000 ms in total, so the clock tick stays aligned with the start
    // of the next round. From 13:04:38 the tick shows second 39.
    ws.SetNow(EncodeDate(1995, 10, 25) + EncodeTime(13, 4, 38, 0));
    bar->TimePanel->SetDisplay(c.timePattern);
    bar->DatePanel->SetDisplay(c.datePattern);
    ws.Advance(999);
    EXPECT_EQ(bar->TimePanel->GetCaption(), "");
    ws.Advance(1);
    EXPECT_EQ(bar->TimePanel->GetCaption(), c.time);
    EXPECT_EQ(bar->DatePanel->GetCaption(), c.date);
    // Emptied so that the next round can tell that no tick came within its first 999 ms.
    bar->TimePanel->SetCaption("");
  }
}

// The caption keeps the text's first 255 characters: the start, never the end.
TEST_F(StatusBar, LongFormattedTextIsCutTo255) {
  std::string pattern = "\"start \"", kept = "start ";
  for (int i = 0; i < 30; ++i) pattern += "dddd,";  // "Wednesday," thirty times
  pattern += "\" end\"";
  for (int i = 0; i < 24; ++i) kept += "Wednesday,";
  kept += "Wednesday";  // 6 + 240 + 9 of the text's 310 characters
  bar->DatePanel->SetDisplay(pattern);
  ws.Advance(1000);
  EXPECT_EQ(bar->DatePanel->GetCaption(), kept);
}

// Hiding a panel stops neither timer from writing to it, so the caption set by hand on the Num
// Lock panel is overwritten at the next key tick.
TEST_F(StatusBar, TimersLeaveTheStatusPanelAloneAndReachHiddenPanels) {
  bar->StatPanel->SetCaption("Oberwick");
  bar->NumPanel->SetVisible(false);
  bar->TimePanel->SetVisible(false);
  bar->NumPanel->SetCaption("mine");
  ws.SetKeyState(VK_NUMLOCK, true);
  ws.Advance(1000);
  EXPECT_EQ(bar->StatPanel->GetCaption(), "Oberwick");
  EXPECT_EQ(bar->NumPanel->GetCaption(), "NUM");
  EXPECT_EQ(bar->TimePanel->GetCaption(), "1:04:39 PM");
}

TEST_F(StatusBar, ThousandKeyTicksWithNothingChangedInvalidateNothing) {
  // A pattern without seconds keeps the time text the same through the ten clock ticks that fall
  // within the measured 10,000 ms.
  bar->TimePanel->SetDisplay("hh:nn");
  ws.SetKeyState(VK_SCROLL, true);
  ws.Advance(1000);  // first ticks write the captions once
  const int before = ws.TotalInvalidations();
  ws.Advance(10'000);
  EXPECT_EQ(ws.TotalInvalidations(), before);
}

// A bar asks for two system timers, its key timer and its widgetset's clock; a refusal of
// either fails the construction. The bars after the first share the clock.
TEST(StatusBarTimers, RefusalAtEachRequestFailsConstructionAndFreesEverything) {
  for (int nth = 1; nth <= 2; ++nth) {
    SCOPED_TRACE(nth);
    THeadlessWidgetset ws;
    TForm form(nullptr);
    ws.RefuseTimerRequest(nth);
    try {
      new TLumoStatusBar(&form);
      FAIL() << "construction succeeded";
    } catch (const EOutOfResources& e) {
      EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.ControlCount(), 0);
    EXPECT_EQ(ws.ActiveTimerCount(), 0);
    EXPECT_EQ(ws.TimerRequests(), nth);
  }
}

TEST(StatusBarTimers, BarsAfterTheFirstShareItsClockTimer) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  new TLumoStatusBar(&form);
  const int requests = ws.TimerRequests();
  for (int i = 0; i < 3; ++i) new TLumoStatusBar(&form);
  EXPECT_EQ(ws.TimerRequests() - requests, 3);  // a key timer each
  EXPECT_EQ(ws.ActiveTimerIntervals(), (std::vector<unsigned>{1000, 10, 10, 10, 10}));
}

TEST(StatusBarTimers, NoTickArrivesAfterTheBarIsDestroyed) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  bar->SetParent(&form);
  EXPECT_EQ(ws.ActiveTimerCount(), 2);
  delete bar;
  EXPECT_EQ(ws.ActiveTimerCount(), 0);
  // Long enough for five clock ticks and 500 key ticks, had either timer survived.
  ws.Advance(5000);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST_F(StatusBar, PanelsReportClicksAndDoubleClicksToLambdas) {
  std::vector<std::string> log;
  for (TPanelOptions* o : {bar->StatPanel, bar->CapPanel}) {
    const std::string name = o == bar->StatPanel ? "status" : "caps";
    o->Panel->SetOnClick([&log, name](TObject*) { log.push_back(name + " click"); });
    o->Panel->SetOnDblClick([&log, name] { log.push_back(name + " double"); });
  }
  // Points in the form's window: the bar stands at 193 in its client area, the Caps Lock
  // panel at 179.
  const TPoint client = form.ClientOrigin();
  const auto at = [&](int x, int y) { return TPoint{client.X + x, client.Y + y}; };
  // In the bar's own coordinates y is 205 - 193 = 12. The x values 20 and 190 fall in the status
  // panel (1 to 98) and the Caps Lock panel (179 to 218).
  ws.ClickAt(form, at(20, 205));
  ws.DoubleClickAt(form, at(190, 205));
  EXPECT_EQ(log, (std::vector<std::string>{"status click", "caps click", "caps double"}));
  // A press that leaves the panel before the release is no click.
  log.clear();
  ws.MouseDownAt(form, at(190, 205));
  // The release point is relative to the panel, so -5 lies to the left of its edge.
  bar->CapPanel->Panel->WindowMouseUp({-5, 10});
  EXPECT_TRUE(log.empty());
}

// A clock panel told to fit its width to its pattern does so in its font, at once for a
// pattern or font given through the options and at the next clock tick for one written to
// Display or changed in place, until a width is written.
TEST_F(StatusBar, AClockPanelThatFitsItsPatternFollowsItUntilGivenAWidth) {
  TPanelOptions& date = *bar->DatePanel;
  date.SetAutoWidth(true);
  const int fitted = date.GetWidth();
  // The widest date the pattern writes, with the border, the bevels and a little room.
  const int text = ws.TextExtent("12/28/00", *date.GetFont()).X;
  EXPECT_GE(fitted, text + 8);
  EXPECT_LE(fitted, text + 20);
  date.SetDisplay("dddd, mmmm d, yyyy");
  const int longer = date.GetWidth();
  EXPECT_GE(longer, ws.TextExtent("Thursday, September 28, 2000", *date.GetFont()).X);

  date.Display = "mm/dd/yy";
  EXPECT_EQ(date.GetWidth(), longer);
  ws.Advance(1000);
  EXPECT_EQ(date.GetWidth(), fitted);
  date.GetFont()->SetHeight(-26);
  ws.Advance(1000);
  EXPECT_GT(date.GetWidth(), fitted);

  date.SetWidth(60);
  EXPECT_FALSE(date.GetAutoWidth());
  date.SetDisplay("dddd, mmmm d, yyyy");
  ws.Advance(1000);
  EXPECT_EQ(date.GetWidth(), 60);
  EXPECT_EQ(bar->TimePanel->GetWidth(), 100);  // never told to fit
}

// A face's formatter: the format, then the whole moment it was given.
std::string TaggedMoment(std::string_view format, TDateTime moment) {
  return std::string(format) + " " + FormatDateTime("yyyy-mm-dd hh:nn:ss", moment);
}

// A clock panel given a format and a formatter shows what the formatter writes of the
// whole moment of the tick, the date panel too, until a pattern is written after it;
// without either of the two, the pattern shows.
TEST_F(StatusBar, AFormatShowsWhatItsFormatterWritesOfTheWholeMomentUntilAPatternIsWritten) {
  TPanelOptions& time = *bar->TimePanel;
  TPanelOptions& date = *bar->DatePanel;
  ws.SetNow(EncodeDate(1995, 10, 25) + EncodeTime(13, 4, 38, 0));
  for (TPanelOptions* options : {&time, &date}) {
    options->SetFormatter(&TaggedMoment);
    options->SetFormat("F");
  }
  ws.Advance(1000);
  EXPECT_EQ(time.GetCaption(), "F 1995-10-25 13:04:39");
  EXPECT_EQ(date.GetCaption(), "F 1995-10-25 13:04:39");

  // A pattern written after the format, through SetDisplay or into Display, shows in its
  // place; one written before it does not.
  time.SetDisplay(time.GetDisplay().view());
  date.Display = "yyyy";
  EXPECT_EQ(time.GetFormat(), "");
  EXPECT_EQ(date.GetFormat(), "");
  ws.Advance(1000);
  EXPECT_EQ(time.GetCaption(), "1:04:40 PM");
  EXPECT_EQ(date.GetCaption(), "1995");
  time.SetFormat("G");
  ws.Advance(1000);
  EXPECT_EQ(time.GetCaption(), "G 1995-10-25 13:04:41");
  // Without a formatter, or with an empty format, the pattern shows.
  time.SetFormatter(nullptr);
  date.SetFormat("");
  ws.Advance(1000);
  EXPECT_EQ(time.GetCaption(), "1:04:42 PM");
  EXPECT_EQ(date.GetCaption(), "1995");
}

// A clock panel that fits its width fits it to what its formatter writes, at once when the
// format or the formatter is given, and again when a pattern takes the format's place (at
// once, or at the next tick for one written into Display).
TEST_F(StatusBar, AClockPanelThatFitsItsWidthFitsWhatItsFormatterWrites) {
  TPanelOptions& date = *bar->DatePanel;
  date.SetAutoWidth(true);
  const int fitted = date.GetWidth();
  date.SetFormatter(&TaggedMoment);
  EXPECT_EQ(date.GetWidth(), fitted);  // no format yet
  const std::string format = "a format longer than the date pattern";
  date.SetFormat(format);
  const int text = ws.TextExtent(format + " 2000-12-28 22:58:58", *date.GetFont()).X;
  EXPECT_GE(date.GetWidth(), text + 8);
  EXPECT_LE(date.GetWidth(), text + 20);
  date.SetDisplay("mm/dd/yy");
  EXPECT_EQ(date.GetWidth(), fitted);
  date.SetFormat(format);
  date.Display = "dd/mm/yy";
  ws.Advance(1000);
  EXPECT_EQ(date.GetWidth(), fitted);
}

// An indicator told to fit is as wide as the text it shows while its key is on, its
// Display or its built-in text, in its font, with the room of its frame.
TEST_F(StatusBar, AnIndicatorThatFitsItsTextFollowsItsDisplayFontAndFrame) {
  TPanelOptions& num = *bar->NumPanel;
  EXPECT_EQ(num.BuiltInText, "NUM");
  EXPECT_EQ(bar->DatePanel->BuiltInText, "");
  num.SetAutoWidth(true);
  const int builtIn = num.GetWidth();
  const int frame = num.Panel->FrameWidth();
  EXPECT_EQ(frame, 4);  // single border, two bevels and a pixel of border width
  EXPECT_EQ(builtIn - ws.TextExtent("NUM", *num.GetFont()).X, 2 * frame + 8);
  num.SetDisplay("NUM LOCK");
  const int display = num.GetWidth();
  EXPECT_EQ(display - ws.TextExtent("NUM LOCK", *num.GetFont()).X, 2 * frame + 8);
  // A font changed in place is fitted at the next clock tick, and so is the frame.
  num.GetFont()->SetHeight(-30);
  ws.Advance(1000);
  EXPECT_GT(num.GetWidth(), display);
  const int large = num.GetWidth();
  num.Panel->SetStyledFrame(true);
  ws.Advance(1000);
  EXPECT_EQ(num.GetWidth(), large - 2 * (frame - num.Panel->FrameWidth()));
}

// A screen reader hears an indicator that is off as its key and "off".
TEST_F(StatusBar, AnIndicatorThatIsOffIsSpokenAsItsKeyAndOff) {
  ws.SetKeyState(VK_CAPITAL, false);
  ws.Advance(10);
  EXPECT_EQ(bar->CapPanel->Panel->SpokenName(), "Caps Lock off");
  EXPECT_EQ(bar->InsertPanel->Panel->SpokenName(), "Insert off");
  EXPECT_EQ(bar->StatPanel->Panel->SpokenName(), "");
  ws.SetKeyState(VK_CAPITAL, true);
  ws.Advance(10);
  EXPECT_EQ(bar->CapPanel->Panel->SpokenName(), "CAP");
}

// --- One clock for all the bars of a widgetset, awake only when a text can change.

namespace {

// Bars on one form, their clock started at 13:04:38.
class StatusBarClock : public ::testing::Test {
 protected:
  StatusBarClock() : form(nullptr) {
    form.SetClientWidth(435);
    form.SetClientHeight(220);
    for (int i = 0; i < 20; ++i) Add();
    form.HandleNeeded();
  }
  TLumoStatusBar* Add() {
    auto* bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    bars.push_back(bar);
    return bar;
  }
  // Every bar's time or date, the same in all of them.
  std::string Shown(TPanelOptions* TLumoStatusBar::*role) const {
    const std::string first = (bars.front()->*role)->GetCaption().str();
    for (const TLumoStatusBar* bar : bars)
      if ((bar->*role)->GetCaption().str() != first) return "(not the same in every bar)";
    return first;
  }
  std::string Time() const { return Shown(&TLumoStatusBar::TimePanel); }
  void SetTimePattern(std::string_view pattern) {
    for (TLumoStatusBar* bar : bars) bar->TimePanel->SetDisplay(pattern);
  }

  THeadlessWidgetset ws;
  TForm form;
  std::vector<TLumoStatusBar*> bars;
};

}  // namespace

TEST_F(StatusBarClock, EveryBarShowsOneReadingOfTheClockAtEachTick) {
  const int reads = ws.ClockReads();
  ws.Advance(999);
  EXPECT_EQ(ws.ClockReads(), reads);
  EXPECT_EQ(Time(), "");
  ws.Advance(1);
  EXPECT_EQ(ws.ClockReads(), reads + 1);
  EXPECT_EQ(Time(), "1:04:39 PM");
  EXPECT_EQ(Shown(&TLumoStatusBar::DatePanel), "10/25/95");
  ws.Advance(10'000);
  EXPECT_EQ(ws.ClockReads(), reads + 11);
  EXPECT_EQ(Time(), "1:04:49 PM");
}

// The clock's ticks come as the second turns, whenever the bars were made; a time without
// seconds wakes it once a minute, on the minute, and a pattern written meanwhile, through
// the options or straight into Display, shows at the next turn of a second.
TEST_F(StatusBarClock, ATimeWithoutSecondsTicksOnTheMinuteAndANewPatternWithinASecond) {
  ws.SetNow(EncodeDate(1995, 10, 25) + EncodeTime(13, 4, 38, 250));
  SetTimePattern("h:nn AM/PM");
  ws.Advance(749);
  EXPECT_EQ(Time(), "");
  ws.Advance(1);  // 13:04:39, the first tick
  EXPECT_EQ(Time(), "1:04 PM");
  const int reads = ws.ClockReads();
  ws.Advance(20'999);  // to 13:04:59.999
  EXPECT_EQ(ws.ClockReads(), reads);
  ws.Advance(1);
  EXPECT_EQ(ws.ClockReads(), reads + 1);
  EXPECT_EQ(Time(), "1:05 PM");
  ws.Advance(10 * 60'000);
  EXPECT_EQ(ws.ClockReads(), reads + 11);
  EXPECT_EQ(Time(), "1:15 PM");
  EXPECT_EQ(Shown(&TLumoStatusBar::DatePanel), "10/25/95");

  // 13:15:00. A pattern with seconds, one written to Display in the last bar.
  ws.Advance(30'500);
  SetTimePattern("h:nn:ss");
  bars.back()->TimePanel->Display = "h:nn";
  bars.back()->TimePanel->Display = "h:nn:ss";
  ws.Advance(499);
  EXPECT_EQ(Time(), "1:15 PM");
  ws.Advance(1);
  EXPECT_EQ(Time(), "13:15:31");
  const int secondly = ws.ClockReads();
  ws.Advance(5000);
  EXPECT_EQ(ws.ClockReads(), secondly + 5);
  // Back to minutes once no bar's time shows seconds.
  SetTimePattern("hh:nn");
  ws.Advance(1000);
  EXPECT_EQ(Time(), "13:15");
  const int minutely = ws.ClockReads();
  ws.Advance(120'000);
  EXPECT_EQ(ws.ClockReads(), minutely + 2);
}

// One bar whose time shows seconds keeps the shared clock ticking each second; a bar made
// while the others tick on the minute shows its clock at the next turn of a second.
TEST_F(StatusBarClock, OneBarWithSecondsOrANewBarBringsTheTickToTheSecond) {
  SetTimePattern("h:nn");
  ws.Advance(61'000);  // on the minute from 13:05 on
  TLumoStatusBar* late = Add();
  EXPECT_EQ(late->TimePanel->GetCaption(), "");
  ws.Advance(1000);
  EXPECT_EQ(late->TimePanel->GetCaption(), "1:05:40 PM");
  EXPECT_EQ(late->DatePanel->GetCaption(), "10/25/95");
  int reads = ws.ClockReads();
  ws.Advance(3000);
  EXPECT_EQ(ws.ClockReads(), reads + 3);  // its seconds
  late->TimePanel->SetDisplay("h:nn");
  ws.Advance(1000);
  reads = ws.ClockReads();
  ws.Advance(19'000);  // to 13:06:00, the next minute
  EXPECT_EQ(ws.ClockReads(), reads + 1);
  EXPECT_EQ(Time(), "13:06");
}

// Bars that go, in the middle of the others or from inside a tick, neither stop the clock of
// those that stay nor are ticked once gone; the last one gives the system timer back.
TEST_F(StatusBarClock, BarsThatGoLeaveTheOthersTicking) {
  delete bars[7];
  delete bars[3];
  bars.erase(bars.begin() + 7);
  bars.erase(bars.begin() + 3);
  // A clock timer whose tick frees a bar that ticks after it, then itself.
  auto* killer = new TClockTimer(nullptr);
  TLumoStatusBar* doomed = Add();
  bars.pop_back();
  int kills = 0;
  killer->SetOnTimer([&] {
    ++kills;
    delete doomed;
    delete killer;
  });
  ws.Advance(1000);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(Time(), "1:04:39 PM");
  ws.Advance(1000);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(Time(), "1:04:40 PM");
  for (TLumoStatusBar* bar : bars) delete bar;
  bars.clear();
  EXPECT_EQ(ws.ActiveTimerCount(), 0);
}
