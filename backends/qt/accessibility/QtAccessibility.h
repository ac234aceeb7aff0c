#pragma once

namespace Lumo {

// While it lives, the controls that the library paints speak to assistive technology
// (screen readers, through AT-SPI on Linux) by Qt's accessibility interfaces: a form's
// window is a frame, or a dialog, named by its caption; each painted window and each
// graphic control on it says what it is (TControl::AccessibleRole) and what it shows
// (TControl::SpokenName), its children listed in reading order, top to bottom and left
// to right, the hidden ones left out. The windowing system's own controls (push
// buttons, radio groups, scroll areas, menus) keep what Qt says of them.
class TQtAccessibility {
 public:
  TQtAccessibility();
  ~TQtAccessibility();
  TQtAccessibility(const TQtAccessibility&) = delete;
  TQtAccessibility& operator=(const TQtAccessibility&) = delete;
};

}  // namespace Lumo
