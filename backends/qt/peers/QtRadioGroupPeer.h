#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "peers/QtPeer.h"

namespace Lumo {

// A radio group's window: Qt's group box titled with the caption, holding one column of
// radio buttons, one per item, each in an equal share of the box's height. The model's
// ItemIndex checks one button or none; a button the user chooses reaches the control as
// WindowItemClicked, which sets ItemIndex.
class TQtRadioGroupPeer : public TQtPeer {
 public:
  TQtRadioGroupPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent);

  void SetText(std::string_view text) override;
  void SetFont(const TFont& font) override;
  void SetItems(const std::vector<std::string>& items) override;
  void SetItemIndex(int index) override;
  void SetFocus() override;
  std::vector<QWidget*> FocusWidgets() const override;

  QGroupBox* Box() const { return box_; }
  // The buttons, top to bottom.
  std::vector<QRadioButton*> Buttons() const;
  // The checked button's index; -1 for none.
  int CheckedIndex() const;

 private:
  QPointer<QGroupBox> box_;
  QPointer<QVBoxLayout> layout_;
  QPointer<QButtonGroup> group_;
};

}  // namespace Lumo
