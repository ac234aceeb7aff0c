/*
 * Looks up the Qt widgets that stand for the library's controls, reads their state and sends them
 * input. Methods that take a control go through PeerOf and, where one kind of window is meant,
 * narrow the peer with a dynamic cast; a null at the steps they check ends in an empty value or in
 * no action. The modal box is found through QApplication instead, the help window and the timers
 * through parts_. Input enters at different depths: keys at the native window, mouse events at the
 * widget, clicks and menu choices at the button or action itself.
 */
#include "testing/QtProbe.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>

#include "QtImage_p.h"
#include "core/QtGeometry.h"
#include "core/QtKeyCodes.h"
#include "core/QtText.h"
#include "dialogs/QtHelpViewer.h"
#include "dialogs/QtHelpWindow.h"
#include "peers/QtButtonPeer.h"
#include "peers/QtFormPeer.h"
#include "peers/QtPeer.h"
#include "peers/QtRadioGroupPeer.h"
#include "peers/QtScrollBoxPeer.h"

namespace Lumo {

// The parts are fetched once here, and later calls go through them without asking the widgetset
// again.
TQtProbe::TQtProbe(const TQtWidgetset& widgetset) : parts_(PartsOf(widgetset)) {}

// Null when the registry holds no peer for the control, so each caller has to check before it
// reads. A dynamic cast of null gives null too, which lets the callers that narrow the peer cover
// "no window" and "another kind of window" with one test.
TQtPeer* TQtProbe::PeerOf(const TWinControl& control) const {
  return parts_.Peers.Find(control);
}

// 0 stands both for a control without a peer and for a widget that has not painted yet.
int TQtProbe::PaintCount(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer == nullptr ? 0 : peer->PaintCount();
}

int TQtProbe::RepaintRequests(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer == nullptr ? 0 : peer->RepaintRequests();
}

bool TQtProbe::WidgetOpaque(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer != nullptr && peer->Widget() != nullptr &&
         peer->Widget()->testAttribute(Qt::WA_OpaquePaintEvent);
}

TRect TQtProbe::WidgetGeometry(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  // A form has to be caught before the general case: geometry() is relative to the parent widget,
  // while a form's place is wanted in screen coordinates.
  if (auto* form = dynamic_cast<TQtFormPeer*>(peer)) return ToTRect(form->ClientScreenRect());
  return ToTRect(peer->Widget()->geometry());
}

bool TQtProbe::WidgetShown(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer != nullptr && peer->Widget() != nullptr && peer->Widget()->isVisible();
}

bool TQtProbe::WidgetEnabled(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer != nullptr && peer->Widget() != nullptr && peer->Widget()->isEnabled();
}

std::string TQtProbe::WindowTitle(const TWinControl& control) const {
  auto* form = dynamic_cast<TQtFormPeer*>(PeerOf(control));
  if (form == nullptr || form->Window() == nullptr) return {};
  return ToStdString(form->Window()->windowTitle());
}

std::string TQtProbe::ToolTip(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  return ToStdString(peer->Widget()->toolTip());
}

// QWidget::grab renders the widget through its paint events, so one that is not on the screen can
// be read as well.
TQtImage TQtProbe::Grab(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  return ImageOf(peer->Widget()->grab().toImage());
}

// ---- Window system events

namespace {
// window() climbs from the peer's widget to its top-level widget, which owns the native window.
// windowHandle() is null until Qt has created that window, so a control in a form never shown can
// give null here even though it has a peer.
QWindow* NativeWindowOf(TQtPeer* peer) {
  if (peer == nullptr || peer->Widget() == nullptr) return nullptr;
  return peer->Widget()->window()->windowHandle();
}
}  // namespace

void TQtProbe::ResizeWindowNatively(const TWinControl& control, int clientWidth, int clientHeight) {
  if (auto* form = dynamic_cast<TQtFormPeer*>(PeerOf(control)))
    form->ResizeClientNatively(clientWidth, clientHeight);
}

void TQtProbe::MoveWindowNatively(const TWinControl& control, int left, int top) {
  if (auto* form = dynamic_cast<TQtFormPeer*>(PeerOf(control))) form->MoveClientNatively(left, top);
}

// The key goes to the native window and not to a widget, so that Qt itself passes it on to the
// widget with the focus, as it does for a real key.
void TQtProbe::SendKey(const TWinControl& control, int virtualKey, bool press, bool autoRepeat) {
  QWindow* window = NativeWindowOf(PeerOf(control));
  if (window == nullptr) return;
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, QtKeyOf(virtualKey),
                  Qt::NoModifier, QString(), autoRepeat);
  // sendEvent delivers before it returns and does not take the event over, which is why it may
  // live on the stack. The event carries no text, so an edit that inserts what a key event brings
  // gains no character from it.
  QCoreApplication::sendEvent(window, &event);
}

// ---- Native controls, for tests

namespace {
template <class P>
P* PeerAs(TQtPeer* peer) {
  return dynamic_cast<P*>(peer);
}
}  // namespace

std::string TQtProbe::WidgetClass(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  // A form is named after its window, not after the widget its peer hands out as Widget().
  if (auto* form = PeerAs<TQtFormPeer>(peer)) return form->Window()->metaObject()->className();
  return peer->Widget()->metaObject()->className();
}

// Only push buttons and radio groups have a text here; other kinds of control fall through to the
// empty string.
std::string TQtProbe::WidgetText(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (auto* button = PeerAs<TQtButtonPeer>(peer))
    return button->Button() != nullptr ? ToStdString(button->Button()->text()) : std::string();
  if (auto* group = PeerAs<TQtRadioGroupPeer>(peer))
    return group->Box() != nullptr ? ToStdString(group->Box()->title()) : std::string();
  return {};
}

bool TQtProbe::ButtonDefault(const TWinControl& button) const {
  auto* peer = PeerAs<TQtButtonPeer>(PeerOf(button));
  return peer != nullptr && peer->Button() != nullptr && peer->Button()->isDefault();
}

TPoint TQtProbe::ButtonGlyphSize(const TWinControl& button) const {
  auto* peer = PeerAs<TQtButtonPeer>(PeerOf(button));
  // iconSize() gives the style's size even for a button without an icon, so the null icon must be
  // ruled out first to get 0 × 0.
  if (peer == nullptr || peer->Button() == nullptr || peer->Button()->icon().isNull()) return {};
  const QSize size = peer->Button()->iconSize();
  return {size.width(), size.height()};
}

// Walks Buttons() in the same order as RadioItemGeometry and ClickNatively, so index i means the
// same button in all three.
std::vector<std::string> TQtProbe::RadioItems(const TWinControl& group) const {
  std::vector<std::string> items;
  if (auto* peer = PeerAs<TQtRadioGroupPeer>(PeerOf(group)))
    for (QRadioButton* button : peer->Buttons()) items.push_back(ToStdString(button->text()));
  return items;
}

std::vector<TRect> TQtProbe::RadioItemGeometry(const TWinControl& group) const {
  std::vector<TRect> places;
  if (auto* peer = PeerAs<TQtRadioGroupPeer>(PeerOf(group)))
    for (QRadioButton* button : peer->Buttons()) places.push_back(ToTRect(button->geometry()));
  return places;
}

// -1 stands for no checked button and also for a control that has no radio group peer.
int TQtProbe::CheckedRadioItem(const TWinControl& group) const {
  auto* peer = PeerAs<TQtRadioGroupPeer>(PeerOf(group));
  return peer == nullptr ? -1 : peer->CheckedIndex();
}

// isVisible() is true only when the parents are visible too, so a bar that the content calls for
// still counts as not shown while its window is hidden.
bool TQtProbe::ScrollBarShown(const TWinControl& box, bool vertical) const {
  auto* peer = PeerAs<TQtScrollBoxPeer>(PeerOf(box));
  if (peer == nullptr || peer->Area() == nullptr) return false;
  const QScrollBar* bar =
      vertical ? peer->Area()->verticalScrollBar() : peer->Area()->horizontalScrollBar();
  return bar->isVisible();
}

std::vector<std::string> TQtProbe::MenuBarLines(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer == nullptr ? std::vector<std::string>() : peer->MenuLines();
}

// Only application modality counts; a window that blocks just its own parent (Qt::WindowModal)
// gives false.
bool TQtProbe::WindowModal(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr && peer->Window() != nullptr &&
         peer->Window()->windowModality() == Qt::ApplicationModal;
}

bool TQtProbe::WindowFixed(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  if (peer == nullptr || peer->Window() == nullptr) return false;
  const QWidget* window = peer->Window();
  const Qt::WindowFlags flags = window->windowFlags();
  // Three things must hold together. Equal limits pin the size: 400 × 300 for both passes, Qt's
  // default limits do not. Neither button hint may be set. CustomizeWindowHint must be there,
  // because without it Qt picks the title bar's buttons by itself and the missing hints would
  // prove nothing.
  return window->minimumSize() == window->maximumSize() &&
         !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) &&
         (flags & Qt::CustomizeWindowHint);
}

// Maximised and minimised are separate bits of the window's state, so a maximised window that is
// then minimised can answer true here and in WindowMinimized.
bool TQtProbe::WindowMaximized(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr && peer->Window() != nullptr && peer->Window()->isMaximized();
}

bool TQtProbe::WindowMinimized(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr && peer->Window() != nullptr && peer->Window()->isMinimized();
}

bool TQtProbe::WindowDialog(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  // Compared as a whole type and not tested as a flag, since Qt's window types share bits:
  // Qt::Dialog contains the bit of Qt::Window.
  return peer != nullptr && peer->Window() != nullptr && peer->Window()->windowType() == Qt::Dialog;
}

namespace {
// The title of the window that window stands over, as the window system is told.
std::string OwnerTitle(const QWidget* window) {
  // Without a native window there is no transient parent to read, so a window not yet created
  // gives an empty title even when it has a parent widget. A null window is accepted as well,
  // which the callers rely on.
  const QWindow* native = window != nullptr ? window->windowHandle() : nullptr;
  const QWindow* owner = native != nullptr ? native->transientParent() : nullptr;
  return owner != nullptr ? ToStdString(owner->title()) : std::string();
}

// Whether a message box's label shows all of its text: every line, wrapped as the label
// wraps it, as wide as the label at most, and all lines as high as the label at most.
bool MessageFits(const QMessageBox& box) {
  // Qt gives the label of a message box's main text this object name. Searching by name keeps the
  // icon's label from being measured instead.
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return false;
  const int width = label->contentsRect().width();
  QTextLayout layout(label->text(), label->font());
  QTextOption option;
  // A label that does not wrap gets its lines left whole here, so a line that is too long shows up
  // in the width test below.
  option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  qreal height = 0;
  bool fits = true;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width must be set before the next line is created: it decides how much text this line
    // takes, and so where the next one starts.
    line.setLineWidth(width);
    // Text widths are fractional while the label's is in whole pixels, hence the half pixel of
    // tolerance: in a label 200 wide, a line of 200.4 fits and one of 200.6 does not. One line
    // that fails settles the result, but the loop goes on.
    fits = fits && line.naturalTextWidth() <= width + 0.5;
    height += line.height();
  }
  layout.endLayout();
  const QScreen* screen = box.screen();
  // The available area leaves out what the desktop reserves, such as task bars, and the frame
  // includes the title bar. The box has to lie inside that area completely; one without a screen
  // fails.
  return fits && height <= label->contentsRect().height() + 0.5 && screen != nullptr &&
         screen->availableGeometry().contains(box.frameGeometry());
}

// The empty height between the lowest control shown above a box's buttons and them.
int GapAboveButtons(const QWidget& box) {
  const auto* buttons = box.findChild<QDialogButtonBox*>();
  if (buttons == nullptr || !buttons->isVisible()) return -1;
  // Mapped into the box's coordinates, as the bottoms below are, so that widgets nested at
  // different depths can be compared.
  const int top = buttons->mapTo(&box, QPoint(0, 0)).y();
  // With nothing shown above the buttons the gap is their whole distance from the top of the box.
  // With buttons at 120 and a label ending at 90 the result is 30; without the label it is 120.
  int lowest = 0;
  for (const QWidget* child : box.findChildren<QWidget*>()) {
    // findChildren also returns nested widgets, so the button row and the buttons inside it must
    // be left out along with what is hidden.
    if (child == buttons || buttons->isAncestorOf(child) || !child->isVisibleTo(&box)) continue;
    // A label of blanks shows nothing: its place is empty.
    if (const auto* label = qobject_cast<const QLabel*>(child);
        label != nullptr && label->pixmap().isNull() && label->text().trimmed().isEmpty())
      continue;
    const int bottom = child->mapTo(&box, QPoint(0, child->height())).y();
    // A widget that reaches below the top of the buttons is ignored. That drops containers
    // enclosing the row and whatever stands beside or beneath it, and keeps the result from going
    // negative.
    if (bottom <= top) lowest = std::max(lowest, bottom);
  }
  return top - lowest;
}
}  // namespace

std::string TQtProbe::WindowOwnerTitle(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr ? OwnerTitle(peer->Window()) : std::string();
}

bool TQtProbe::WidgetFocused(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return false;
  // The window's focus widget is remembered while another window is active, so this does not ask
  // whether the control receives keys right now. A focused descendant counts, which makes a scroll
  // box focused when a button inside it is.
  const QWidget* focus = peer->Widget()->window()->focusWidget();
  return focus != nullptr && (focus == peer->Widget() || peer->Widget()->isAncestorOf(focus));
}

std::vector<std::string> TQtProbe::AccessibleChildNames(const TWinControl& control) const {
  std::vector<std::string> names;
  TQtPeer* peer = PeerOf(control);
  // Qt owns the interface and keeps it in its cache, so it must not be deleted here.
  QAccessibleInterface* iface = peer != nullptr && peer->Widget() != nullptr
                                    ? QAccessible::queryAccessibleInterface(peer->Widget())
                                    : nullptr;
  if (iface == nullptr) return names;
  // A child without an interface is skipped, so a position in the result can be lower than the
  // child's own index.
  for (int i = 0; i < iface->childCount(); ++i)
    if (QAccessibleInterface* child = iface->child(i))
      names.push_back(ToStdString(child->text(QAccessible::Name)));
  return names;
}

bool TQtProbe::HelpWindowShown() const {
  return parts_.Help.Shown();
}

std::string TQtProbe::HelpWindowTitle() const {
  return parts_.Help.Title();
}

std::string TQtProbe::HelpWindowText() const {
  return parts_.Help.Text();
}

std::vector<std::string> TQtProbe::HelpWindowLinks() const {
  const TQtHelpWindow* window = parts_.Help.Window();
  // A help window that does not exist gives the same empty list as a topic without links.
  return window != nullptr ? window->Links() : std::vector<std::string>();
}

TRect TQtProbe::HelpWindowFrame() const {
  const TQtHelpWindow* window = parts_.Help.Window();
  return window != nullptr ? ToTRect(window->frameGeometry()) : TRect{};
}

std::string TQtProbe::HelpWindowOwnerTitle() const {
  return OwnerTitle(parts_.Help.Window());
}

bool TQtProbe::ClickHelpLink(const std::string& text) {
  TQtHelpWindow* window = parts_.Help.Window();
  return window != nullptr && window->FollowLink(text);
}

void TQtProbe::CloseHelpWindow() {
  // close() sends a close event, so the window runs the handling it has for a user closing it.
  if (TQtHelpWindow* window = parts_.Help.Window()) window->close();
}

bool TQtProbe::ClickHelpBack() {
  TQtHelpWindow* window = parts_.Help.Window();
  return window != nullptr && window->ClickBack();
}

// Leaves box untouched when it returns false.
bool TQtProbe::ActiveModalBox(TQtModalBox& box) const {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return false;
  // Cleared first, so that a struct used for an earlier box does not keep its icon, edit text or
  // gap.
  box = {};
  box.ClassName = modal->metaObject()->className();
  box.Title = ToStdString(modal->windowTitle());
  box.Frame = ToTRect(modal->frameGeometry());
  box.OwnerTitle = OwnerTitle(modal);
  box.GapAboveButtons = GapAboveButtons(*modal);
  // Message boxes are told apart before the general search for a label, because they hold several
  // labels and the first one found could be the icon's.
  if (auto* message = qobject_cast<QMessageBox*>(modal)) {
    // Without the marks that let a long word wrap.
    box.Text = ToStdString(QString(message->text()).remove(QChar(0x200B)));
    box.TextFits = MessageFits(*message);
    switch (message->icon()) {
      case QMessageBox::Critical:
        box.Icon = "Critical";
        break;
      case QMessageBox::Information:
        box.Icon = "Information";
        break;
      case QMessageBox::Warning:
        box.Icon = "Warning";
        break;
      default:
        break;
    }
  } else if (auto* label = modal->findChild<QLabel*>()) {
    box.Text = ToStdString(label->text());
  }
  // Looked for in every kind of box, outside the branches above. MaxLength is the edit's own
  // limit, which is 32767 in Qt when none was set.
  if (auto* edit = modal->findChild<QLineEdit*>()) {
    box.HasEdit = true;
    box.EditText = ToStdString(edit->text());
    box.SelectedText = ToStdString(edit->selectedText());
    box.MaxLength = edit->maxLength();
  }
  return true;
}

void TQtProbe::CloseWindowNatively(const TWinControl& control) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(control));
  // The window may refuse the close event and stay open; the result of close() is not passed on.
  if (peer != nullptr && peer->Window() != nullptr) peer->Window()->close();
}

void TQtProbe::MinimizeWindowNatively(const TWinControl& control, bool minimized) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(control));
  if (peer == nullptr || peer->Window() == nullptr) return;
  QWidget* window = peer->Window();
  // Only the minimised bit changes. A window that was maximised and minimised keeps its maximised
  // bit when restored, and so comes back maximised.
  window->setWindowState(minimized ? window->windowState() | Qt::WindowMinimized
                                   : window->windowState() & ~Qt::WindowMinimized);
}

// item matters only for a radio group, where the default of -1 chooses nothing. click() has no
// effect on a disabled button, just as a user's click has none.
void TQtProbe::ClickNatively(const TWinControl& control, int item) {
  TQtPeer* peer = PeerOf(control);
  if (auto* button = PeerAs<TQtButtonPeer>(peer)) {
    if (button->Button() != nullptr) button->Button()->click();
  } else if (auto* group = PeerAs<TQtRadioGroupPeer>(peer)) {
    const std::vector<QRadioButton*> buttons = group->Buttons();
    if (item >= 0 && item < static_cast<int>(buttons.size()))
      buttons[static_cast<std::size_t>(item)]->click();
  }
}

// p is in the coordinates of the peer's own widget, and the event goes straight to that widget: Qt
// does not search for a child under the point.
void TQtProbe::SendMouse(const TWinControl& control, TQtMouseAction action, TPoint p) {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return;
  QWidget* widget = peer->Widget();
  const QPointF local(p.X, p.Y);
  const QPointF global = widget->mapToGlobal(local);
  const QEvent::Type type = action == TQtMouseAction::Press  ? QEvent::MouseButtonPress
                            : action == TQtMouseAction::Move ? QEvent::MouseMove
                                                             : QEvent::MouseButtonRelease;
  // Qt tells the button that caused an event from the buttons held after it. A press has left for
  // both, a release has left as the cause and nothing held, and a move has no cause but left held,
  // so a move here is a drag.
  const Qt::MouseButton button = action == TQtMouseAction::Move ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held =
      action == TQtMouseAction::Release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

bool TQtProbe::ChooseMenuItemNatively(const TWinControl& form, const std::vector<int>& path) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  QAction* action = peer != nullptr ? peer->MenuAction(path) : nullptr;
  // An item that opens a submenu and a separator cannot be chosen, so both count as no such item.
  // True means that the path led to a plain item which was triggered.
  if (action == nullptr || action->menu() != nullptr || action->isSeparator()) return false;
  action->trigger();
  return true;
}

bool TQtProbe::PressHelpInMenu(const TWinControl& form, const std::vector<int>& path) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  QAction* action = peer != nullptr ? peer->MenuAction(path) : nullptr;
  // A found action implies a peer, since the line above asks for one only then; the peer needs no
  // second check.
  return action != nullptr && peer->PressHelpInMenu(action);
}

bool TQtProbe::AnswerModalBox(bool accept, const std::string* text) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return false;
  // The text has to go in before a button is pressed, because the press can end the box. A null
  // text leaves the edit as it is, while an empty one clears it.
  if (text != nullptr) {
    if (auto* edit = modal->findChild<QLineEdit*>()) {
      // Typed over the whole text, as a user would after selecting it.
      edit->selectAll();
      // insert replaces the selection and keeps to the edit's maximum length: with a limit of 5,
      // "abcdefg" leaves "abcde".
      edit->insert(ToQString(*text));
    }
  }
  if (auto* message = qobject_cast<QMessageBox*>(modal)) {
    // A click takes the route of a user's press, with the button's signals; done() ends a box that
    // has no OK button with the same result.
    if (QAbstractButton* ok = message->button(QMessageBox::Ok))
      ok->click();
    else
      message->done(QMessageBox::Ok);
    return true;
  }
  if (auto* buttons = modal->findChild<QDialogButtonBox*>()) {
    QAbstractButton* button =
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    // button() gives null when the row lacks that standard button, and the dialog itself is then
    // accepted or rejected below.
    if (button != nullptr) {
      button->click();
      return true;
    }
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    if (accept)
      dialog->accept();
    else
      dialog->reject();
    return true;
  }
  // Reached by a modal widget that is no dialog and has no matching button; text may already have
  // been typed into its edit.
  return false;
}

// Delivers just the event. QGuiApplication::applicationState() is not changed by it, so code that
// asks for the state instead of handling the event sees no difference.
void TQtProbe::SetApplicationActiveNatively(bool active) {
  QApplicationStateChangeEvent change(active ? Qt::ApplicationActive : Qt::ApplicationInactive);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

// A running total, like TimerEntriesVisited: the cost of one action is the difference between a
// reading before it and one after.
long TQtProbe::KeyStateRounds() const {
  return parts_.Timers.KeyStateRounds();
}

int TQtProbe::NativeTimers() const {
  return parts_.Timers.NativeTimers();
}

long TQtProbe::TimerEntriesVisited() const {
  return parts_.Timers.EntriesVisited();
}

std::vector<unsigned> TQtProbe::ClockTimerIntervals() const {
  return parts_.Timers.ClockIntervals();
}

void TQtProbe::RunKeyStateRound() {
  parts_.Timers.RunKeyStateRound();
}

}  // namespace Lumo
