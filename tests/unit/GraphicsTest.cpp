/*
 * Checks the colour, cursor and font types against fixed tables and worked conversions. System
 * colours are resolved through the one widgetset registered with SetWidgetset, so the colour tests
 * install a counting stub or clear the registration before converting. The font tests share a
 * fixture whose font reports to a counter through OnChange; the running count shows which calls
 * changed the font and which were silent. Checks within a font test therefore build on each other,
 * and their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Graphics.h>
#include <lumo/Panel.h>
#include <lumo/Widgetset.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// A widgetset that answers only SysColor: system colour -i comes back as RGB(i, 2i, 3i),
// so a test can tell which index was asked for.
class TSysColorWidgetset : public IWidgetset {
 public:
  // Declaring a local instance is enough to install the stub. The destructor sets the registration
  // to null and does not restore an earlier widgetset, so two of these should not overlap.
  TSysColorWidgetset() { SetWidgetset(this); }
  ~TSysColorWidgetset() override { SetWidgetset(nullptr); }

  std::unique_ptr<IWindowPeer> CreatePeer(TWinControl&, IWindowPeer*) override { return nullptr; }
  TimerId SetTimer(unsigned, std::function<void()>) override { return 0; }
  void KillTimer(TimerId) override {}
  std::int16_t GetKeyState(int) override { return 0; }
  TDateTime Now() override { return 0; }
  const TFormatSettings& FormatSettings() override { return settings_; }
  // The index arrives positive: clBtnFace, -16, is asked for as 16 and answered with (16, 32, 48).
  // Up to the last system colour, 21, the largest component is 63, so the casts lose nothing.
  TRGB SysColor(int index) override {
    ++calls;
    return TRGB{static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(2 * index),
                static_cast<std::uint8_t>(3 * index)};
  }
  void Post(std::function<void()>) override {}
  void Run() override {}
  void ProcessMessages() override {}
  void Terminate() override {}

  // Lets a test tell a colour that was looked up here from one that was worked out without the
  // widgetset.
  int calls = 0;

 private:
  // FormatSettings returns a reference, so the object behind it has to live as long as the
  // widgetset.
  TFormatSettings settings_;
};

// Counts the OnChange calls of a font.
class TChangeCounter : public TObject {
 public:
  void Changed(TObject* sender) {
    ++count;
    // Only the address is kept, to check that the font passes itself as the sender.
    last = sender;
  }
  int count = 0;
  TObject* last = nullptr;
};

}  // namespace

TEST(ColorType, HoldsTheSystemThenTheNamedColoursInOrder) {
  // Values are laid out as 0xBBGGRR, with red in the low byte: clRed is 0x0000FF and clBlue is
  // 0xFF0000. The order counts too, because the loop below compares entry by entry.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"clScrollBar", -1},      {"clBackground", -2},
      {"clActiveCaption", -3},  {"clInactiveCaption", -4},
      {"clMenu", -5},           {"clWindow", -6},
      {"clWindowFrame", -7},    {"clMenuText", -8},
      {"clWindowText", -9},     {"clCaptionText", -10},
      {"clActiveBorder", -11},  {"clInactiveBorder", -12},
      {"clAppWorkSpace", -13},  {"clHighlight", -14},
      {"clHighlightText", -15}, {"clBtnFace", -16},
      {"clBtnShadow", -17},     {"clGrayText", -18},
      {"clBtnText", -19},       {"clInactiveCaptionText", -20},
      {"clBtnHighlight", -21},  {"clBlack", 0x000000},
      {"clMaroon", 0x000080},   {"clGreen", 0x008000},
      {"clOlive", 0x008080},    {"clNavy", 0x800000},
      {"clPurple", 0x800080},   {"clTeal", 0x808000},
      {"clGray", 0x808080},     {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},      {"clLime", 0x00FF00},
      {"clYellow", 0x00FFFF},   {"clBlue", 0xFF0000},
      {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},
  };
  EXPECT_EQ(ColorType.Name, "TColor");
  EXPECT_EQ(ColorType.Min, INT32_MIN);
  EXPECT_EQ(ColorType.Max, INT32_MAX);
  // Has to stop the test on a mismatch, since the loop indexes Idents by the expected size.
  ASSERT_EQ(ColorType.Idents.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ColorType.Idents[i].Name, expected[i].first) << i;
    EXPECT_EQ(ColorType.Idents[i].Value, expected[i].second) << expected[i].first;
  }
  // Lookup by name ignores case. The assertion also guards the dereference that follows.
  ASSERT_NE(ColorType.FindIdent("CLBTNFACE"), nullptr);
  EXPECT_EQ(ColorType.FindIdent("CLBTNFACE")->Value, clBtnFace);
  // A colour without a name gives null, not the nearest named one.
  EXPECT_EQ(ColorType.FindValue(0x123456), nullptr);
}

TEST(CursorType, HoldsTheDefaultAndTheSixteenStandardCursors) {
  // A name's position is its negated value, from crDefault at 0 to crMultiDrag at -16, so a name
  // inserted in the middle would shift all that follow.
  const std::vector<std::string> names = {
      "crDefault",  "crNone",   "crArrow",    "crCross",  "crIBeam",    "crSize",
      "crSizeNESW", "crSizeNS", "crSizeNWSE", "crSizeWE", "crUpArrow",  "crHourGlass",
      "crDrag",     "crNoDrop", "crHSplit",   "crVSplit", "crMultiDrag"};
  EXPECT_EQ(CursorType.Name, "TCursor");
  EXPECT_EQ(CursorType.Min, -32768);
  EXPECT_EQ(CursorType.Max, 32767);
  ASSERT_EQ(CursorType.Idents.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(CursorType.Idents[i].Name, names[i]);
    EXPECT_EQ(CursorType.Idents[i].Value, -static_cast<int>(i));
  }
}

TEST(FontStyleType, NamesTheFourStyles) {
  ASSERT_EQ(FontStyleType.Idents.size(), 4u);
  EXPECT_EQ(FontStyleType.Idents[0].Name, "fsBold");
  EXPECT_EQ(FontStyleType.Idents[3].Name, "fsStrikeOut");
  // A style's value is its bit position in the set, not a mask.
  EXPECT_EQ(FontStyleType.Idents[3].Value, 3);
  EXPECT_EQ(FontStyleType.Min, 0);
  EXPECT_EQ(FontStyleType.Max, 3);
}

TEST(ColorToRGB, TakesRedFromTheLowByteAndIgnoresTheTopByte) {
  EXPECT_EQ(ColorToRGB(clMaroon), (TRGB{128, 0, 0}));
  EXPECT_EQ(ColorToRGB(clNavy), (TRGB{0, 0, 128}));
  EXPECT_EQ(ColorToRGB(clSilver), (TRGB{192, 192, 192}));
  EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), (TRGB{1, 2, 3}));
  // Byte by byte from the low end: 0x12 is red, 0x34 green and 0x56 blue, while the top byte 0x02
  // is dropped.
  EXPECT_EQ(ColorToRGB(0x02563412), (TRGB{0x12, 0x34, 0x56}));
  // The largest non-negative value, 0x7FFFFFFF, is still read as plain RGB: the 0x7F is ignored
  // and the three 0xFF bytes give white.
  EXPECT_EQ(ColorToRGB(INT32_MAX), (TRGB{255, 255, 255}));
}

TEST(ColorToRGB, AsksTheWidgetsetForEachSystemColour) {
  TSysColorWidgetset ws;
  for (int i = 1; i <= SystemColorCount; ++i) {
    const auto n = static_cast<std::uint8_t>(i);
    EXPECT_EQ(ColorToRGB(-i),
              (TRGB{n, static_cast<std::uint8_t>(2 * n), static_cast<std::uint8_t>(3 * n)}))
        << i;
  }
  // One lookup for each conversion, with none repeated.
  EXPECT_EQ(ws.calls, SystemColorCount);
}

TEST(ColorToRGB, GivesBlackBelowTheSystemColoursWithoutAskingTheWidgetset) {
  TSysColorWidgetset ws;
  // The first value past clBtnHighlight, -21. INT32_MIN is the other end, and its negation does
  // not fit in 32 bits, so the range has to be checked before the sign is turned.
  EXPECT_EQ(ColorToRGB(-22), TRGB{});
  EXPECT_EQ(ColorToRGB(INT32_MIN), TRGB{});
  EXPECT_EQ(ws.calls, 0);
}

TEST(ColorToRGB, RaisesForSystemColoursWithoutAWidgetset) {
  // Makes the precondition explicit instead of relying on what an earlier test left registered.
  SetWidgetset(nullptr);
  EXPECT_THROW(ColorToRGB(clBtnFace), EInvalidOperation);
  // A plain RGB value needs no widgetset, so it still converts.
  EXPECT_EQ(ColorToRGB(clRed), (TRGB{255, 0, 0}));
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override { font.OnChange = MakeEvent<&TChangeCounter::Changed>(&counter); }
  TFont font;
  TChangeCounter counter;
};

TEST_F(FontTest, StartsAsTheSystemFont) {
  TFont f;
  EXPECT_EQ(f.GetColor(), clWindowText);
  EXPECT_EQ(f.GetHeight(), -13);
  EXPECT_EQ(f.GetName().view(), "System");
  EXPECT_TRUE(f.GetStyle().Empty());
  EXPECT_EQ(f.GetSize(), 10);
}

TEST_F(FontTest, EachChangeNotifiesOnceAndSameValuesAreSilent) {
  font.SetColor(clRed);
  font.SetHeight(-11);
  font.SetName("MS Sans Serif");
  font.SetStyle({fsBold});
  // Four setters, each with a new value, give four notifications.
  EXPECT_EQ(counter.count, 4);
  EXPECT_EQ(counter.last, &font);

  font.SetColor(clRed);
  font.SetHeight(-11);
  font.SetName("MS Sans Serif");
  font.SetStyle({fsBold});
  // 8 * 96 / 72 is 10.67, which rounds to a height of -11, the one already set.
  font.SetSize(8);  // the same height again
  EXPECT_EQ(counter.count, 4);

  EXPECT_EQ(font.GetColor(), clRed);
  EXPECT_EQ(font.GetHeight(), -11);
  EXPECT_EQ(font.GetName().view(), "MS Sans Serif");
  EXPECT_TRUE(font.GetStyle().Contains(fsBold));
}

// A copy of a control's font, as a program edits one before giving it back, and a font
// assigned from it have no handler: their changes reach neither the control (no
// invalidation, ParentFont stays) nor the counted font they are assigned from.
TEST_F(FontTest, ChangesWithoutAHandlerAreQuiet) {
  // Declared before the form so that it is destroyed after it.
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  // Creates the window before the baseline count is taken, so that a stray invalidation would have
  // something to reach.
  form.HandleNeeded();
  TFont copy(*panel->GetFont());
  TFont assigned;
  // Assignment is a separate route from the copy constructor above, and neither may carry the
  // panel's handler along.
  assigned = *panel->GetFont();
  const int invalidations = ws.TotalInvalidations();
  for (TFont* f : {&copy, &assigned}) {
    f->SetColor(clBlue);
    f->SetHeight(-20);
    f->SetName("Arial");
    f->SetStyle({fsBold});
    f->SetSize(8);
    // The source here is the fixture's font, whose counter must stay at zero: being read from is
    // not a change.
    f->Assign(font);
    EXPECT_TRUE(f->SameAs(font));
  }
  EXPECT_EQ(ws.TotalInvalidations(), invalidations);
  EXPECT_TRUE(panel->GetParentFont());
  EXPECT_EQ(panel->GetFont()->GetHeight(), -13);
  EXPECT_EQ(counter.count, 0);
}

TEST_F(FontTest, NameIsCutTo255Characters) {
  font.SetName(std::string(300, 'a'));
  EXPECT_EQ(font.GetName().size(), 255u);
  // The cut comes before the comparison: 256 characters shorten to the same 255 already held, so
  // no second notification follows.
  font.SetName(std::string(256, 'a'));  // the same after cutting
  EXPECT_EQ(counter.count, 1);
}

TEST_F(FontTest, SizeAndHeightConvertAt96PixelsPerInch) {
  struct Case {
    int height;
    int size;
  };
  // Size is -height * 72 / 96 rounded to the nearest whole number: -13 gives 9.75, so 10, and -11
  // gives 8.25, so 8. The sign turns over, so a positive height of 13 reads as -10.
  for (Case c : {Case{-13, 10}, Case{-11, 8}, Case{-16, 12}, Case{-12, 9}, Case{-15, 11},
                 Case{-1, 1}, Case{0, 0}, Case{13, -10}}) {
    font.SetHeight(c.height);
    EXPECT_EQ(font.GetSize(), c.size) << c.height;
  }
  // The reverse is -size * 96 / 72, also rounded to nearest: 10 gives 13.33, so -13, while 20
  // gives 26.67, so -27.
  for (Case c :
       {Case{-13, 10}, Case{-11, 8}, Case{-16, 12}, Case{-12, 9}, Case{-1, 1}, Case{-27, 20}}) {
    font.SetSize(c.size);
    EXPECT_EQ(font.GetHeight(), c.height) << c.size;
  }
}

TEST_F(FontTest, HeightAndSizeOutsideTheirRangeAreRefused) {
  font.SetHeight(-11);
  EXPECT_THROW(font.SetHeight(40000), ERangeError);
  // 24576 * 96 / 72 is exactly 32768, one more than the largest magnitude accepted here, and it is
  // refused with either sign. 24575, used below, gives 32766.67 and rounds to 32767.
  EXPECT_THROW(font.SetSize(24576), ERangeError);
  EXPECT_THROW(font.SetSize(-24576), ERangeError);
  EXPECT_EQ(font.GetHeight(), -11);
  // The single notification is from the first SetHeight; a refused value changes nothing and
  // reports nothing.
  EXPECT_EQ(counter.count, 1);
  font.SetSize(24575);
  EXPECT_EQ(font.GetHeight(), -32767);
}

TEST_F(FontTest, AssignCopiesAllAttributesWithOneNotification) {
  TFont source;
  source.SetColor(clBlack);
  source.SetHeight(-11);
  source.SetName("MS Sans Serif");
  source.SetStyle({fsBold, fsItalic});
  font.Assign(source);
  // All four attributes differ from the defaults, yet the handler runs once for the whole
  // assignment, not once per attribute.
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(font.SameAs(source));
  EXPECT_EQ(font.GetName().view(), "MS Sans Serif");

  font.Assign(source);
  EXPECT_EQ(counter.count, 1);

  // The temporary has no handler of its own, so the second notification shows that the target's
  // handler was both kept and called.
  font = TFont();
  EXPECT_EQ(counter.count, 2);
  EXPECT_EQ(font.GetHeight(), -13);
  EXPECT_TRUE(font.OnChange);  // assignment keeps the holder's handler
}

TEST_F(FontTest, CopyConstructionCopiesAttributesButNotTheHandler) {
  font.SetColor(clRed);
  TFont copy(font);
  EXPECT_TRUE(copy.SameAs(font));
  // With the handler copied, edits to the copy would be reported to the original font's holder.
  EXPECT_FALSE(copy.OnChange);
}

TEST_F(FontTest, AssignFromAnotherClassRaisesAndKeepsTheFont) {
  TPersistent other;
  font.SetColor(clRed);
  // Caught by hand, not with EXPECT_THROW, so that the message can be checked as well.
  try {
    font.Assign(other);
    FAIL() << "Assign from a TPersistent succeeded";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TFont");
  }
  EXPECT_EQ(font.GetColor(), clRed);
  EXPECT_EQ(counter.count, 1);
}

TEST_F(FontTest, PublishesColorHeightNameSizeStyleWithSizeNeverStored) {
  const auto& props = TFont::StaticClass().Properties();
  ASSERT_EQ(props.size(), 5u);
  const std::vector<std::string> names = {"Color", "Height", "Name", "Size", "Style"};
  const std::vector<TTypeKind> kinds = {TTypeKind::Color, TTypeKind::Integer, TTypeKind::String,
                                        TTypeKind::Integer, TTypeKind::Set};
  for (std::size_t i = 0; i < props.size(); ++i) {
    EXPECT_EQ(props[i]->Name, names[i]);
    EXPECT_EQ(props[i]->Kind, kinds[i]);
    EXPECT_FALSE(props[i]->Default.has_value()) << names[i];
    // Size is worked out from Height, so storing Height alone is enough to restore both.
    EXPECT_EQ(props[i]->IsStored(font), names[i] != "Size") << names[i];
  }
  // Compared by address: the property has to point at the shared type table itself, not at an
  // equal copy.
  EXPECT_EQ(props[0]->Type, &ColorType);
  EXPECT_EQ(props[1]->Type, &SmallIntType);
  EXPECT_EQ(props[4]->Type, &FontStyleType);
  EXPECT_EQ(font.ClassName(), "TFont");
  EXPECT_TRUE(font.InheritsFrom(TPersistent::StaticClass()));
}

TEST_F(FontTest, PropertiesReadAndWriteThroughTheTable) {
  const TClassInfo& cls = TFont::StaticClass();
  cls.FindProperty("Color")->SetOrd(font, clBtnFace);
  cls.FindProperty("Height")->SetOrd(font, -11);
  cls.FindProperty("Name")->SetStr(font, "Arial");
  // A set travels through the ordinal interface as its bit mask.
  cls.FindProperty("Style")->SetOrd(font, TFontStyles{fsBold, fsUnderline}.Bits());
  EXPECT_EQ(font.GetColor(), clBtnFace);
  EXPECT_EQ(font.GetHeight(), -11);
  EXPECT_EQ(font.GetName().view(), "Arial");
  EXPECT_EQ(font.GetStyle(), (TFontStyles{fsBold, fsUnderline}));
  // Writes through the table notify just as the setters do, once for each changed property.
  EXPECT_EQ(counter.count, 4);

  EXPECT_EQ(cls.FindProperty("Size")->GetOrd(font), 8);
  // Writing Size changes Height, from -11 to -13, as the next line reads back.
  cls.FindProperty("Size")->SetOrd(font, 10);
  EXPECT_EQ(cls.FindProperty("Height")->GetOrd(font), -13);
  // Bits 0 and 2 are set, for fsBold and fsUnderline.
  EXPECT_EQ(cls.FindProperty("Style")->GetOrd(font), 0b101);
  EXPECT_EQ(cls.FindProperty("Name")->GetStr(font), "Arial");
}
