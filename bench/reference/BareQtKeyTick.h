#pragma once

// The reference for bench/QtKeyTickBench.cpp, with no Qt header of its own so that the
// benchmark stays free of Qt: the key tick of the best plain Qt program with a status
// bar of four indicator labels. Its key state is kept by others (a timer reading the
// LEDs, say) in four flags; each tick writes each label's text from its flag, and
// QLabel ignores a text equal to the one it shows.

#include <memory>

namespace LumoReference {

class TBareQtKeyTick {
 public:
  // A shown window holding a QStatusBar with the four indicators, Caps Lock's on. Needs
  // the program's QApplication.
  TBareQtKeyTick();
  ~TBareQtKeyTick();
  TBareQtKeyTick(const TBareQtKeyTick&) = delete;
  TBareQtKeyTick& operator=(const TBareQtKeyTick&) = delete;

  // One tick: four cached flags read, four label texts written.
  void Tick();
  // How often the indicator labels have painted.
  int IndicatorPaints() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace LumoReference
