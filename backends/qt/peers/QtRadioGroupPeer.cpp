#include "peers/QtRadioGroupPeer.h"

#include <QAbstractButton>

#include <lumo/RadioGroup.h>
#include "core/QtCanvas.h"
#include "core/QtText.h"

namespace Lumo {

TQtRadioGroupPeer::TQtRadioGroupPeer(const TQtPeerContext& context, TWinControl& control,
                                     TQtPeer* parent)
    : TQtPeer(context, control, parent) {
  box_ = new QGroupBox(ParentArea());
  layout_ = new QVBoxLayout(box_);
  layout_->setSpacing(0);
  group_ = new QButtonGroup(box_);
  group_->setExclusive(true);
  // Only the user's choice (a click, an arrow key, a mnemonic) is reported: checking a
  // button for the model's ItemIndex emits no click.
  QObject::connect(group_, &QButtonGroup::idClicked, Context(), [this](int index) {
    Guard([&] {
      if (auto* radio = dynamic_cast<TRadioGroup*>(&control_)) radio->WindowItemClicked(index);
    });
  });
  Attach(box_, box_, box_, false);
}

void TQtRadioGroupPeer::SetText(std::string_view text) {
  if (box_ != nullptr) box_->setTitle(ToQString(text));
}

void TQtRadioGroupPeer::SetFont(const TFont& font) {
  // The buttons take the box's font; its colour stays the style's.
  if (box_ != nullptr) box_->setFont(QtFont(font));
}

void TQtRadioGroupPeer::SetItems(const std::vector<std::string>& items) {
  if (box_ == nullptr) return;
  // The old buttons go once control returns to the event loop: the user's click on one
  // may be what changed the items.
  for (QAbstractButton* button : group_->buttons()) {
    group_->removeButton(button);
    layout_->removeWidget(button);
    button->hide();
    button->deleteLater();
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(ToQString(items[i]), box_);
    // Each button takes an equal share of the height, its circle centred in it.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    group_->addButton(button, static_cast<int>(i));
    layout_->addWidget(button);
    WatchInput(button);
    button->show();
  }
}

void TQtRadioGroupPeer::SetItemIndex(int index) {
  if (group_ == nullptr) return;
  if (QAbstractButton* button = group_->button(index)) {
    button->setChecked(true);
    return;
  }
  // None checked: an exclusive group keeps one, so it lets go for a moment.
  group_->setExclusive(false);
  for (QAbstractButton* button : group_->buttons()) button->setChecked(false);
  group_->setExclusive(true);
}

std::vector<QRadioButton*> TQtRadioGroupPeer::Buttons() const {
  std::vector<QRadioButton*> buttons;
  if (group_ == nullptr) return buttons;
  for (int i = 0;; ++i) {
    auto* button = qobject_cast<QRadioButton*>(group_->button(i));
    if (button == nullptr) break;
    buttons.push_back(button);
  }
  return buttons;
}

int TQtRadioGroupPeer::CheckedIndex() const {
  return group_ == nullptr ? -1 : group_->checkedId();
}

std::vector<QWidget*> TQtRadioGroupPeer::FocusWidgets() const {
  std::vector<QWidget*> widgets;
  for (QRadioButton* button : Buttons()) widgets.push_back(button);
  return widgets;
}

void TQtRadioGroupPeer::SetFocus() {
  // The checked button takes the focus, or the first one when none is checked.
  const std::vector<QRadioButton*> buttons = Buttons();
  const int checked = CheckedIndex();
  if (checked >= 0 && checked < static_cast<int>(buttons.size()))
    buttons[static_cast<std::size_t>(checked)]->setFocus(Qt::OtherFocusReason);
  else if (!buttons.empty())
    buttons.front()->setFocus(Qt::OtherFocusReason);
  else if (box_ != nullptr)
    box_->setFocus(Qt::OtherFocusReason);
}

}  // namespace Lumo
