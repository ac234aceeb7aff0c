#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace LumoE2E {

// A picture of the compositor's screen, row by row from the top left, 0xRRGGBB each.
struct TScreenImage {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned> Pixels;
  unsigned At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)];
  }
};

// A Wayland compositor of the test's own: weston on its headless backend, drawing into
// memory with its software renderer so that the screen can be photographed, with its
// desktop shell on a 1024 × 768 output. Its socket lives in a runtime folder of its own,
// removed with it.
class TWestonServer {
 public:
  TWestonServer();
  TWestonServer(const TWestonServer&) = delete;
  TWestonServer& operator=(const TWestonServer&) = delete;
  ~TWestonServer();

  // NAME=value entries for a Qt program that should show its windows here.
  std::vector<std::string> Environment() const;
  // The screen as it is now, taken with weston-screenshooter; empty when that fails.
  TScreenImage Screenshot() const;
  bool Running() const { return server_->Running(); }

 private:
  LumoTest::TTempFolder folder_;
  std::unique_ptr<TChildProcess> server_;
};

}  // namespace LumoE2E
