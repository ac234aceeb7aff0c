// Lumo::QtStatusBar in whatever font a Qt program gives it: the indicators, the date and
// the time as wide as their texts in their fonts, from the program, the application, a
// style sheet or the model; any size Qt takes followed without ending the program; and an
// exception of the model that leaves one of the widget's Qt handlers handed to the
// widgetset's handler, the program carrying on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QSizeGrip>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/qt/QtStatusBar.h>
#include "TestEnvironment.h"

using Panel = Lumo::QtStatusBar::Panel;

namespace {

constexpr Panel kIndicators[] = {Panel::Scroll, Panel::Insert, Panel::Caps, Panel::Num};

// A main window 640 × 300 with the bar, shown and painted unless asked not to be.
struct TWindow {
  explicit TWindow(bool show = true) {
    window.setCentralWidget(new QLabel("Central"));
    status = new QtStatusBar(&window);
    window.setStatusBar(status);
    window.resize(640, 300);
    if (!show) return;
    window.show();
    WaitUntil([&] {
      return window.isVisible() && Bar().GetWidth() == window.width() &&
             Probe().PaintCount(*Bar().TimePanel->Panel) > 0;
    });
    RunFor(40);
  }
  TLumoStatusBar& Bar() const { return status->Bar(); }

  QMainWindow window;
  QtStatusBar* status;
};

// The width an indicator's text takes in its font.
int TextWidth(const QtStatusBar& s, Panel panel) {
  return QFontMetrics(s.panelFont(panel)).horizontalAdvance(s.panelDisplay(panel));
}

// Whether each indicator is as wide as its text with the room of its frame: wider than the
// text by the frame's two pixels on each side, and not by more than a few pixels more.
bool IndicatorsFitTheirTexts(const QtStatusBar& s) {
  for (Panel panel : kIndicators) {
    const int room = s.panelWidth(panel) - TextWidth(s, panel);
    if (room < 2 * 2 || room > 2 * 8) return false;
  }
  return true;
}

// Collects the exceptions the widgetset's handler is given while it lives.
struct THandled {
  THandled() {
    Ws().SetExceptionHandler([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const Exception& e) {
        messages.push_back(e.Message());
      } catch (...) {
        messages.push_back("?");
      }
    });
  }
  ~THandled() { Ws().SetExceptionHandler({}); }
  std::vector<std::string> messages;
};

// A panel of the program's own, which raises EConvertError once when it is next moved,
// resized, given a font or a caption after Arm.
class TFaultyPanel : public TPanel {
 public:
  using TPanel::TPanel;
  void Arm() { armed_ = true; }

 protected:
  void BoundsChanged() override {
    TPanel::BoundsChanged();
    Fault();
  }
  void FontChanged() override {
    TPanel::FontChanged();
    Fault();
  }
  void TextChanged() override {
    TPanel::TextChanged();
    Fault();
  }

 private:
  void Fault() {
    if (!armed_) return;
    armed_ = false;
    throw EConvertError("the program's panel failed");
  }
  bool armed_ = false;
};

}  // namespace

// The ways a Qt program makes the text larger; each makes the indicators, the date and
// the time as wide as their texts then need, and the bar high enough.
TEST(QtStatusBarFont, TheIndicatorsAndTheClockFitTheirTextsInTheFontGiven) {
  QFont large("DejaVu Sans");
  large.setPixelSize(22);
  const QFont application = QApplication::font();
  struct TCase {
    const char* name;
    std::function<void(QtStatusBar&)> apply;
  };
  const TCase cases[] = {
      {"the widget's font", [&](QtStatusBar& s) { s.setFont(large); }},
      {"the application's font", [&](QtStatusBar&) { QApplication::setFont(large); }},
      {"a style sheet", [](QtStatusBar& s) { s.setStyleSheet("font: 22px 'DejaVu Sans'"); }},
      {"the model's Font",
       [](QtStatusBar& s) {
         TFont font;
         font.Assign(*s.Bar().GetFont());
         font.SetHeight(-22);
         s.Bar().SetFont(&font);
       }},
      {"each panel's font changed in place in the model",
       [](QtStatusBar& s) {
         for (const TPanelRole& role : kPanelRoles)
           (s.Bar().*role.Options)->GetFont()->SetHeight(-22);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWindow w;
    QtStatusBar& s = *w.status;
    ASSERT_TRUE(IndicatorsFitTheirTexts(s));
    std::vector<int> before;
    for (const TPanelRole& role : kPanelRoles)
      before.push_back((w.Bar().*role.Options)->GetWidth());
    c.apply(s);
    // A font changed in place is followed at the next clock tick.
    EXPECT_TRUE(WaitUntil([&] { return s.panelFont(Panel::Num).pixelSize() == 22; }, 1500));
    EXPECT_TRUE(
        WaitUntil([&] { return s.panelWidth(Panel::Num) > before[int(Panel::Num)]; }, 1500));
    EXPECT_TRUE(IndicatorsFitTheirTexts(s));
    for (Panel panel : {Panel::Date, Panel::Time})
      EXPECT_GT(s.panelWidth(panel), before[int(panel)]);
    // The text the indicator shows, whatever it is, fits the new width too.
    s.setNumLockText("NUM LOCK");
    EXPECT_TRUE(IndicatorsFitTheirTexts(s));
    QApplication::setFont(application);
  }
}

// A width the program gives stays, whatever the font and the text.
TEST(QtStatusBarFont, AWidthTheProgramGaveStays) {
  TWindow w;
  QtStatusBar& s = *w.status;
  s.setPanelWidth(Panel::Caps, 40);
  w.Bar().NumPanel->SetWidth(41);
  QFont large = s.font();
  large.setPixelSize(30);
  s.setFont(large);
  s.setCapsLockText("CAPITALS");
  RunFor(1100);
  EXPECT_EQ(s.panelWidth(Panel::Caps), 40);
  EXPECT_EQ(s.panelWidth(Panel::Num), 41);
  EXPECT_GT(s.panelWidth(Panel::Scroll), 41);
}

// Fonts larger than the model holds, from each place a Qt program sets one: the program
// carries on, the panels take the model's largest, and the bar stays within its range.
// (One bar is shown, as painting such a bar takes a while.)
TEST(QtStatusBarFont, AnyFontQtTakesIsFollowedAtTheLargestTheModelHolds) {
  QFont huge;
  huge.setPixelSize(33000);
  const QFont application = QApplication::font();
  struct TCase {
    const char* name;
    std::function<void(QtStatusBar&)> apply;
    Panel panel;  // one that shows the font
    bool shown;
  };
  const TCase cases[] = {
      {"setFont", [&](QtStatusBar& s) { s.setFont(huge); }, Panel::Status, true},
      {"a style sheet",
       [](QtStatusBar& s) { s.setStyleSheet("QStatusBar { font-size: 40000px }"); }, Panel::Status,
       false},
      {"the application's font", [&](QtStatusBar&) { QApplication::setFont(huge); }, Panel::Status,
       false},
      {"setPanelFont", [&](QtStatusBar& s) { s.setPanelFont(Panel::Caps, huge); }, Panel::Caps,
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    THandled handled;
    TWindow w(c.shown);
    QtStatusBar& s = *w.status;
    c.apply(s);
    RunFor(100);
    EXPECT_EQ(s.panelFont(c.panel).pixelSize(), 32768);
    // (Qt's own metrics of such fonts overflow: the line height it gives is not the font's.)
    EXPECT_GE(w.Bar().GetHeight(), 27);
    EXPECT_LE(w.Bar().GetHeight(), 32767);
    EXPECT_EQ(s.sizeHint().height(), w.Bar().GetHeight());
    EXPECT_EQ(handled.messages, std::vector<std::string>{});
    QApplication::setFont(application);
  }
}

// Each of the widget's Qt entries (its events, its event filter, its slot, the model's
// timers) with the model raising an exception inside: the program's own panel, which the
// bar shows in place of its status or time panel, fails. The exception reaches the
// widgetset's handler, and the bar carries on.
TEST(QtStatusBarFont, AnExceptionOfTheModelInAQtEntryGoesToTheHandlerAndTheBarCarriesOn) {
  struct TCase {
    const char* name;
    Panel role;  // the role the faulty panel takes
    std::function<void(TWindow&)> trigger;
  };
  const TCase cases[] = {
      {"the widget's font (its event)", Panel::Status,
       [](TWindow& w) {
         QFont font = w.status->font();
         font.setPixelSize(19);
         w.status->setFont(font);
       }},
      {"a resize (its resize event)", Panel::Status, [](TWindow& w) { w.window.resize(600, 300); }},
      {"a widget beside the panels (its layout request)", Panel::Status,
       [](TWindow& w) { w.status->addWidget(new QLabel("Line 1")); }},
      {"the layout direction (its event)", Panel::Status,
       [](TWindow& w) { w.status->setLayoutDirection(Qt::RightToLeft); }},
      {"the size grip hidden (its event filter)", Panel::Status,
       [](TWindow& w) { w.status->findChild<QSizeGrip*>()->hide(); }},
      {"a message (its slot)", Panel::Status, [](TWindow& w) { w.status->showMessage("Saving"); }},
      {"the clock (the model's timer)", Panel::Time, [](TWindow&) {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    THandled handled;
    TPanelOptions lent;  // outlives the bar, which owns its panel
    TWindow w;
    TLumoStatusBar& bar = w.Bar();
    TPanelOptions*& field = bar.*kPanelRoles[static_cast<int>(c.role)].Options;
    // The program's panel stands where the bar's own did.
    auto* faulty = new TFaultyPanel(&bar);
    faulty->SetAlign(field->Panel->GetAlign());
    faulty->SetWidth(field->GetWidth());
    faulty->SetParent(&bar);
    field->SetVisible(false);
    lent.Panel = faulty;
    field == bar.StatPanel ? bar.SetStatPanel(&lent) : bar.SetTimePanel(&lent);
    RunFor(40);
    ASSERT_TRUE(w.status->findChild<QSizeGrip*>() != nullptr);
    faulty->Arm();
    c.trigger(w);
    EXPECT_TRUE(WaitUntil([&] { return !handled.messages.empty(); }, 2500));
    EXPECT_EQ(handled.messages, std::vector<std::string>{"the program's panel failed"});
    // Still the bar: it follows the next change, and after a failed tick, the clock ticks
    // on.
    w.status->setPanelText(Panel::Caps, "X");
    EXPECT_EQ(bar.CapPanel->GetCaption(), "X");
    if (c.role == Panel::Time) {
      w.status->setPanelText(Panel::Date, "");
      EXPECT_TRUE(WaitUntil([&] { return !w.status->panelText(Panel::Date).isEmpty(); }));
    }
  }
}
