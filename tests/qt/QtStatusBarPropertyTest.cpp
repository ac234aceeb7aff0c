// Lumo::QtStatusBar's properties as QML, Designer and bindings use them: each has a NOTIFY
// signal, emitted once for each change of its value, whether the change came through the
// property, the calls that take a Panel, or the model.

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include <lumo/qt/QtStatusBar.h>
#include "TestEnvironment.h"

using Panel = Lumo::QtStatusBar::Panel;

namespace {

// A spy on the NOTIFY signal of bar's property name.
std::unique_ptr<QSignalSpy> Spy(QtStatusBar& bar, const char* name) {
  const QMetaObject& meta = *bar.metaObject();
  return std::make_unique<QSignalSpy>(&bar,
                                      meta.property(meta.indexOfProperty(name)).notifySignal());
}

// What the spy heard, as text: each signal's value.
std::vector<QString> Heard(const QSignalSpy& spy) {
  std::vector<QString> values;
  for (const QList<QVariant>& arguments : spy) values.push_back(arguments.at(0).toString());
  return values;
}

}  // namespace

TEST(QtStatusBarProperty, EveryPropertyOfTheFaceHasANotifySignal) {
  QtStatusBar s;
  const QMetaObject& meta = *s.metaObject();
  ASSERT_GT(meta.propertyCount(), meta.propertyOffset());
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    SCOPED_TRACE(meta.property(i).name());
    EXPECT_TRUE(meta.property(i).hasNotifySignal());
    EXPECT_TRUE(meta.property(i).isDesignable());
  }
  EXPECT_TRUE(meta.property(meta.indexOfProperty("statusText")).isWritable());
}

// Each property written through setProperty, then the same value again, then written
// through the model: one signal for each change, none for a write that changes nothing.
// The model's change is heard at the next key tick.
TEST(QtStatusBarProperty, EachChangeIsSignalledOnceWhereverItWasMade) {
  struct TCase {
    const char* name;
    QVariant value;
    std::function<void(TLumoStatusBar&)> throughModel;
  };
  const TCase cases[] = {
      {"datePattern", "dd.mm.yyyy", [](TLumoStatusBar& b) { b.DatePanel->SetDisplay("d/m"); }},
      {"timePattern", "hh:nn", [](TLumoStatusBar& b) { b.TimePanel->Display = "h:nn"; }},
      {"capsLockText", "MAJ", [](TLumoStatusBar& b) { b.CapPanel->SetDisplay("CAPS"); }},
      {"numLockText", "NUMÉRO", [](TLumoStatusBar& b) { b.NumPanel->SetDisplay("NUMS"); }},
      {"scrollLockText", "DÉF", [](TLumoStatusBar& b) { b.ScrollPanel->SetDisplay("SCROLL"); }},
      {"insertText", "INSÉRER", [](TLumoStatusBar& b) { b.InsertPanel->SetDisplay("OVR"); }},
      {"indicators", QVariant::fromValue(QtStatusBar::LockKeys(QtStatusBar::CapsLock)),
       [](TLumoStatusBar& b) { b.NumPanel->SetVisible(true); }},
      {"statusText", "Ready", [](TLumoStatusBar& b) { b.StatPanel->SetCaption("Done"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    QtStatusBar s;
    const std::unique_ptr<QSignalSpy> heard = Spy(s, c.name);
    ASSERT_TRUE(heard->isValid());
    ASSERT_TRUE(s.setProperty(c.name, c.value));
    ASSERT_EQ(heard->count(), 1);
    EXPECT_EQ(heard->at(0).at(0), s.property(c.name));
    s.setProperty(c.name, c.value);
    RunFor(30);
    EXPECT_EQ(heard->count(), 1);
    c.throughModel(s.Bar());
    EXPECT_TRUE(WaitUntil([&] { return heard->count() == 2; }));
    RunFor(30);
    ASSERT_EQ(heard->count(), 2);
    EXPECT_EQ(heard->at(1).at(0), s.property(c.name));
  }
}

// The calls that take a Panel signal the property they change; setIndicators signals
// once for all the indicators it shows and hides.
TEST(QtStatusBarProperty, ThePanelCallsSignalThePropertiesTheyChange) {
  QtStatusBar s;
  const auto date = Spy(s, "datePattern"), caps = Spy(s, "capsLockText"),
             indicators = Spy(s, "indicators");
  s.setPanelDisplay(Panel::Date, "yyyy");
  s.setPanelDisplay(Panel::Caps, "Caps");
  s.setPanelVisible(Panel::Scroll, false);
  s.setPanelVisible(Panel::Scroll, false);
  EXPECT_EQ(date->count(), 1);
  EXPECT_EQ(Heard(*caps), std::vector<QString>{"Caps"});
  EXPECT_EQ(indicators->count(), 1);
  s.setIndicators(QtStatusBar::NumLock | QtStatusBar::InsertKey | QtStatusBar::ScrollLock);
  EXPECT_EQ(indicators->count(), 2);
  EXPECT_EQ(s.indicators(),
            QtStatusBar::NumLock | QtStatusBar::InsertKey | QtStatusBar::ScrollLock);
  // A text cut to what the model holds changes once.
  const QString longText(300, QChar('x'));
  s.setCapsLockText(longText);
  s.setCapsLockText(longText);
  ASSERT_EQ(caps->count(), 2);
  EXPECT_EQ(Heard(*caps).back().size(), 255);
}

// statusText is the program's text for the status panel: a message over it changes nothing,
// a text written while the message shows is a change, the message's end is none.
TEST(QtStatusBarProperty, TheStatusTextIsTheProgramsAndMessagesLeaveItAlone) {
  QtStatusBar s;
  const auto heard = Spy(s, "statusText");
  s.setStatusText("Ready");
  EXPECT_EQ(s.panelText(Panel::Status), "Ready");
  s.showMessage("Opens a file");
  EXPECT_EQ(s.statusText(), "Ready");
  s.setPanelText(Panel::Status, "Line 3");
  EXPECT_EQ(s.Bar().StatPanel->GetCaption(), "Opens a file");
  s.clearMessage();
  RunFor(30);
  EXPECT_EQ(Heard(*heard), (std::vector<QString>{"Ready", "Line 3"}));
  EXPECT_EQ(s.Bar().StatPanel->GetCaption(), "Line 3");
}
