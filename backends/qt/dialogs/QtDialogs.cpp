#include "dialogs/QtDialogs.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <algorithm>
#include <cmath>

#include <lumo/ShortString.h>
#include "core/QtCanvas.h"
#include "core/QtColor.h"
#include "core/QtText.h"

namespace Lumo {

namespace {

// Runs a dialog made on the heap. Its parent window may go while the dialog's loop runs
// (a timer's handler may free it) and take the dialog along, which the guard notices:
// that counts as cancelled.
template <class D, class F>
bool RunDialog(D* made, F&& onAccept) {
  QPointer<D> dialog(made);
  const int result = dialog->exec();
  if (dialog == nullptr) return false;
  const bool accepted = result == QDialog::Accepted;
  if (accepted) onAccept(*dialog);
  delete dialog.data();
  return accepted;
}

// Qt's colour dialog has no option for it: the custom colours (its second colour grid,
// that grid's label and the button that adds to it) and the pane that defines new
// colours (the spectrum, the luminance bar, the value fields, the screen picker) are
// found among its children and hidden, leaving the basic colours.
void HideColorDefinition(QColorDialog& dialog) {
  const QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  std::vector<QWidget*> hidden;
  int grids = 0;
  for (QWidget* child : children) {
    const QByteArray kind = child->metaObject()->className();
    const bool customGrid = kind == "QWellArray" && ++grids == 2;
    if (customGrid || kind == "QColorPicker" || kind == "QColorLuminancePicker" ||
        kind == "QColorShower" || qobject_cast<QPushButton*>(child) != nullptr)
      hidden.push_back(child);
  }
  for (QWidget* child : children) {
    auto* label = qobject_cast<QLabel*>(child);
    if (label == nullptr) continue;
    // The custom grid's label, and the screen picker's, which holds blank lines until it
    // reports a picked colour.
    if (label->text().trimmed().isEmpty() ||
        std::find(hidden.begin(), hidden.end(), label->buddy()) != hidden.end())
      hidden.push_back(label);
  }
  for (QWidget* child : hidden) child->hide();
}

// The basic colours the font dialog offers, with their names.
struct TNamedColor {
  const char* Name;
  TColor Color;
};
constexpr TNamedColor kFontColors[] = {
    {"Black", clBlack},   {"Maroon", clMaroon},   {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},     {"Purple", clPurple},   {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},         {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua},   {"White", clWhite},
};

QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

// Qt's font dialog with the size limits and a colour choice of the library's dialog.
class TQtFontDialog : public QFontDialog {
 public:
  TQtFontDialog(QWidget* parent, int minSize, int maxSize)
      : QFontDialog(parent), min_(minSize), max_(maxSize) {
    setOption(QFontDialog::DontUseNativeDialog);
  }

  // The colour chosen, or the font's own when the dialog offers none.
  QComboBox* colors = nullptr;

 protected:
  void done(int result) override {
    if (result == QDialog::Accepted && (min_ > 0 || max_ > 0)) {
      const double size = currentFont().pointSizeF();
      if ((min_ > 0 && size < min_) || (max_ > 0 && size > max_)) {
        QMessageBox::warning(this, windowTitle(), SizeRule());
        return;  // the dialog stays open
      }
    }
    QFontDialog::done(result);
  }

 private:
  QString SizeRule() const {
    if (min_ > 0 && max_ > 0)
      return QStringLiteral("Size must be between %1 and %2 points.").arg(min_).arg(max_);
    if (min_ > 0) return QStringLiteral("Size must be at least %1 points.").arg(min_);
    return QStringLiteral("Size must be at most %1 points.").arg(max_);
  }

  int min_;
  int max_;
};

// The font dialog's own parts, found by what they hold: the group of check boxes is the
// effects, the edit a label names among the dialog's direct children is the size.
QGroupBox* EffectsGroup(QFontDialog& dialog) {
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
    if (group->findChild<QAbstractButton*>() != nullptr) return group;
  return nullptr;
}

QLineEdit* SizeEdit(QFontDialog& dialog) {
  for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (auto* edit = qobject_cast<QLineEdit*>(label->buddy())) return edit;
  return nullptr;
}

// Adds the colour choice under the effects, showing the sample in the colour chosen.
void AddColorChoice(TQtFontDialog& dialog, QGroupBox& effects, TColor current) {
  auto* layout = qobject_cast<QBoxLayout*>(effects.layout());
  if (layout == nullptr) return;
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Colo&r:"), &effects);
  auto* colors = new QComboBox(&effects);
  label->setBuddy(colors);
  bool named = false;
  for (const TNamedColor& c : kFontColors) named = named || c.Color == current;
  // A colour outside the basic ones stays on offer as it is, by its name when it has one
  // ("WindowText" for clWindowText).
  if (!named) {
    const TIdent* ident = ColorType.FindValue(current);
    QString name = QStringLiteral("Custom");
    if (ident != nullptr) {
      name = ToQString(ident->Name);
      if (name.startsWith(QLatin1String("cl"))) name.remove(0, 2);
    }
    colors->addItem(Swatch(current), name, qint64{current});
  }
  for (const TNamedColor& c : kFontColors)
    colors->addItem(Swatch(c.Color), QString::fromLatin1(c.Name), qint64{c.Color});
  colors->setCurrentIndex(colors->findData(qint64{current}));
  row->addWidget(label);
  row->addWidget(colors, 1);
  layout->addLayout(row);
  dialog.colors = colors;
  QLineEdit* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
  if (sample == nullptr) return;
  const auto paintSample = [sample, colors] {
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Text, ToQColor(TColor(colors->currentData().toLongLong())));
    sample->setPalette(palette);
  };
  QObject::connect(colors, &QComboBox::currentIndexChanged, sample, paintSample);
  paintSample();
}

// Keeps an edit's text to what a short string holds, cut as a short string cuts it.
class TShortStringValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const QByteArray bytes = input.toUtf8();
    const std::string_view kept =
        ShortString::Cut({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    if (kept.size() < static_cast<std::size_t>(bytes.size())) {
      input = QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size()));
      pos = std::min(pos, static_cast<int>(input.size()));
    }
    return Acceptable;
  }
};

// A word longer than this many characters may wrap inside itself.
constexpr qsizetype kLongWord = 24;
// The mark that lets it: a zero-width space, which shows nothing.
constexpr QChar kBreak(0x200B);

// text with kBreak between the characters of each word longer than kLongWord, so that a
// label that wraps at word boundaries can wrap inside such a word too (the error of a
// width entry of 255 nines is one).
QString WithBreaksInLongWords(const QString& text) {
  QString result;
  result.reserve(text.size() + text.size() / 2);
  for (qsizetype at = 0; at < text.size();) {
    const bool space = text[at].isSpace();
    qsizetype end = at;
    while (end < text.size() && text[end].isSpace() == space) ++end;
    const QStringView run = QStringView(text).mid(at, end - at);
    if (space || run.size() <= kLongWord) {
      result += run;
    } else {
      // Between whole characters only, never inside one that takes several code units.
      QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
      qsizetype from = 0;
      for (qsizetype to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
        if (from > 0) result += kBreak;
        result += run.mid(from, to - from);
        from = to;
      }
    }
    at = end;
  }
  return result;
}

// Qt's message box, which sizes itself for its text: as wide as a short text, wrapping a
// long one at about half the screen's width. A text that would make it taller than the
// screen widens it instead, as far as the screen, so that the whole box stays in view.
//
// Its text is selectable, and carries the marks of WithBreaksInLongWords: what is copied
// from it while it is open (Ctrl+C, the context menu's Copy, the X selection that a middle
// click pastes) goes out without them.
class TQtMessageBox : public QMessageBox {
 public:
  TQtMessageBox(Icon icon, const QString& title, const QString& text, QWidget* parent)
      : QMessageBox(icon, title, WithBreaksInLongWords(text), Ok, parent) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::changed, this, [clipboard](QClipboard::Mode mode) {
      const bool ours = mode == QClipboard::Clipboard   ? clipboard->ownsClipboard()
                        : mode == QClipboard::Selection ? clipboard->ownsSelection()
                                                        : clipboard->ownsFindBuffer();
      if (!ours) return;
      // Setting it again tells of a change again, then without a mark.
      if (const QString text = clipboard->text(mode); text.contains(kBreak))
        clipboard->setText(QString(text).remove(kBreak), mode);
    });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // Qt gives the box its size here
    FitScreen();
  }

 private:
  void FitScreen() {
    const QScreen* shown = screen();
    if (shown == nullptr || layout() == nullptr || !layout()->hasHeightForWidth()) return;
    const QRect area = shown->availableGeometry();
    // Room for the window manager's frame, which is not known before the box maps.
    const QMargins frame = frameGeometry().isValid() && frameGeometry() != geometry()
                               ? QMargins(geometry().left() - frameGeometry().left(),
                                          geometry().top() - frameGeometry().top(),
                                          frameGeometry().right() - geometry().right(),
                                          frameGeometry().bottom() - geometry().bottom())
                               : QMargins(8, 32, 8, 8);
    const int maxWidth = area.width() - frame.left() - frame.right();
    const int maxHeight = area.height() - frame.top() - frame.bottom();
    if (height() <= maxHeight) return;
    // The narrowest width at which the text fits the screen's height, found by halving.
    int narrow = width(), wide = std::max(maxWidth, width());
    if (layout()->totalHeightForWidth(wide) <= maxHeight) {
      while (wide - narrow > 8) {
        const int middle = (narrow + wide) / 2;
        (layout()->totalHeightForWidth(middle) <= maxHeight ? wide : narrow) = middle;
      }
    }
    const int high = std::min(layout()->totalHeightForWidth(wide), maxHeight);
    setFixedSize(wide, high);
    // Kept inside the screen's area, frame included.
    move(std::clamp(x(), area.left() + frame.left(), area.right() + 1 - frame.right() - wide),
         std::clamp(y(), area.top() + frame.top(), area.bottom() + 1 - frame.bottom() - high));
  }
};

}  // namespace

QWidget* DialogParent(QWidget* owner) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (owner != nullptr) return owner->window();
  return QApplication::activeWindow();
}

bool QtColorDialog(QWidget* owner, TColor& color, bool preventFullOpen) {
  auto* dialog = new QColorDialog(ToQColor(color), DialogParent(owner));
  // Qt's own dialog, not the desktop's: it runs in this program's loop, so that timers
  // keep ticking, and its parts can be hidden.
  dialog->setOption(QColorDialog::DontUseNativeDialog);
  if (preventFullOpen) HideColorDefinition(*dialog);
  return RunDialog(dialog, [&](QColorDialog& d) { color = FromQColor(d.selectedColor()); });
}

bool QtFontDialog(QWidget* owner, TFont& font, int minSize, int maxSize, bool effects) {
  // The dialog lists families and point sizes: it opens on the family the font resolves
  // to and the font's character height in points.
  const QFont start = QtFont(font);
  const QFontInfo resolved(start);
  const int pixels = start.pixelSize() > 0 ? start.pixelSize() : resolved.pixelSize();
  QFont initial = start;
  initial.setFamilies({resolved.family()});
  // The face's own name for its style ("Book", "Bold Oblique"): the dialog cannot match
  // a family's regular face by Qt's generic "Normal" and would open on another.
  if (!resolved.styleName().isEmpty()) initial.setStyleName(resolved.styleName());
  initial.setPointSizeF(pixels * 72.0 / 96.0);

  auto* dialog = new TQtFontDialog(DialogParent(owner), minSize, maxSize);
  dialog->setCurrentFont(initial);
  if (QLineEdit* size = SizeEdit(*dialog))
    size->setValidator(
        new QIntValidator(minSize > 0 ? minSize : 1, maxSize > 0 ? maxSize : 512, size));
  if (QGroupBox* group = EffectsGroup(*dialog)) {
    if (effects)
      AddColorChoice(*dialog, *group, font.GetColor());
    else
      group->hide();
  }
  return RunDialog(dialog, [&](TQtFontDialog& d) {
    const QFont chosen = d.selectedFont();
    TFont result(font);
    if (chosen.family() != resolved.family()) result.SetName(ToStdString(chosen.family()));
    const double points = chosen.pointSizeF();
    if (points > 0 && points != initial.pointSizeF()) {
      const double height = std::clamp(std::round(points * 96.0 / 72.0), 1.0, 32767.0);
      result.SetHeight(-static_cast<int>(height));
    }
    TFontStyles style;
    if (chosen.bold()) style.Include(fsBold);
    if (chosen.italic()) style.Include(fsItalic);
    const TFontStyles old = font.GetStyle();
    if (effects ? chosen.underline() : old.Contains(fsUnderline)) style.Include(fsUnderline);
    if (effects ? chosen.strikeOut() : old.Contains(fsStrikeOut)) style.Include(fsStrikeOut);
    result.SetStyle(style);
    if (effects && d.colors != nullptr)
      result.SetColor(TColor(d.colors->currentData().toLongLong()));
    font.Assign(result);
  });
}

bool QtInputQuery(QWidget* owner, std::string_view caption, std::string_view prompt,
                  std::string& value) {
  auto* dialog = new QDialog(DialogParent(owner));
  dialog->setWindowTitle(ToQString(caption));
  auto* layout = new QVBoxLayout(dialog);
  auto* label = new QLabel(ToQString(prompt), dialog);
  label->setTextFormat(Qt::PlainText);
  auto* edit = new QLineEdit(dialog);
  edit->setMaxLength(static_cast<int>(ShortString::MaxLength));
  edit->setValidator(new TShortStringValidator(edit));
  edit->setText(ToQString(value));
  edit->selectAll();
  edit->setMinimumWidth(280);
  label->setBuddy(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  return RunDialog(dialog, [&](QDialog&) { value = ToStdString(edit->text()); });
}

void QtMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                  TMessageKind kind) {
  auto* box = new TQtMessageBox(
      kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
      ToQString(caption), ToQString(text), DialogParent(owner));
  box->setTextFormat(Qt::PlainText);
  RunDialog(box, [](TQtMessageBox&) {});
}

}  // namespace Lumo
