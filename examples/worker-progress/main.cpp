// A worker thread's progress in the status bar. The library's objects belong to the GUI
// thread, the one that made the widgetset; the worker never touches the bar. It counts
// the primes below 100 million in a hundred steps and hands what to show to the GUI thread
// with the widgetset's Post, which any thread may call. Closing the window stops it.

#include <atomic>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <lumo/ClassRegistry.h>
#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/qt/QtWidgetset.h>

namespace {

constexpr std::uint32_t kLimit = 100'000'000;
constexpr int kSteps = 100;

// The primes in [from, to), counted by trial division by the primes up to the square root
// of to (small), which the worker finds first.
std::uint64_t CountPrimes(std::uint32_t from, std::uint32_t to,
                          const std::vector<std::uint32_t>& small) {
  std::uint64_t count = 0;
  for (std::uint32_t n = std::max<std::uint32_t>(from, 2); n < to; ++n) {
    bool prime = true;
    for (std::uint32_t p : small) {
      if (std::uint64_t{p} * p > n) break;
      if (n % p == 0) {
        prime = false;
        break;
      }
    }
    count += prime ? 1 : 0;
  }
  return count;
}

std::vector<std::uint32_t> SmallPrimes(std::uint32_t upTo) {
  std::vector<std::uint32_t> primes;
  for (std::uint32_t n = 2; n <= upTo; ++n)
    if (CountPrimes(n, n + 1, primes) == 1) primes.push_back(n);
  return primes;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Lumo::TQtWidgetset widgetset(argc, argv);
    Lumo::RegisterLibraryClasses();
    Lumo::RegisterStatusBar();

    Lumo::TForm form(nullptr);
    form.SetCaption("Lumo Status Bar: Worker Progress");
    form.SetClientWidth(640);
    form.SetClientHeight(120);
    auto* bar = new Lumo::TLumoStatusBar(&form);
    bar->SetParent(&form);
    bar->StatPanel->SetAlignment(Lumo::taLeftJustify);
    bar->StatPanel->SetCaption("Starting");

    std::atomic<bool> stop{false};
    std::thread worker([&] {
      const std::vector<std::uint32_t> small = SmallPrimes(10'000);  // 10 000² = kLimit
      std::uint64_t count = 0;
      for (int step = 0; step < kSteps && !stop; ++step) {
        count += CountPrimes(kLimit / kSteps * step, kLimit / kSteps * (step + 1), small);
        // Only values go over; the bar is reached on the GUI thread.
        const std::string text = "Counting primes: " + std::to_string(step + 1) + " %";
        widgetset.Post([bar, text] { bar->StatPanel->SetCaption(text); });
      }
      if (stop) return;
      widgetset.Post([bar, count] {
        bar->StatPanel->SetCaption(std::to_string(count) + " primes below 100 000 000");
      });
    });

    form.Show();
    widgetset.Run();  // until the window is closed
    // The worker goes before the form and the widgetset; work it posted that has not run
    // yet is dropped with the widgetset.
    stop = true;
    worker.join();
  } catch (const std::exception& e) {
    std::cerr << "lumo-worker-progress: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
