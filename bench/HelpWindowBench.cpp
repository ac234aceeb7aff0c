// The help window's worst layouts against plain paragraphs of the same size: a topic of
// about a megabyte (the largest file the viewer accepts) as one word, as list entries,
// as indented lines and as links, each timed from the help command until the window has
// shown and painted it (the best of three runs), beside the same bytes as paragraphs of words.
// Prints each one's ratio to the paragraphs; the goal is 2 at most, and under a second for any of
// them.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. --quick writes
// files a hundredth of the size, for a short run under CTest.

#include <stdlib.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <lumo/Application.h>
#include <lumo/qt/QtWidgetset.h>
#include "TempFolder.h"
#include "testing/QtProbe.h"

using namespace Lumo;

namespace {

constexpr std::size_t kLimit = 1024 * 1024;  // the largest help file the viewer accepts
const std::string kHead = "[contents]\nBig\n";

// Repeats piece(i) until the file would pass size.
template <class F>
std::string Filled(std::size_t size, F piece) {
  std::string text = kHead;
  for (std::size_t i = 0;; ++i) {
    const std::string next = piece(i);
    if (text.size() + next.size() > size) break;
    text += next;
  }
  return text;
}

struct TCase {
  const char* Name;
  std::string Text;
};

std::vector<TCase> Cases(std::size_t size) {
  std::vector<TCase> cases;
  cases.push_back({"plain paragraphs", Filled(size, [](std::size_t i) {
                     return std::string(i % 6 == 5 ? "\n"
                                                   : "some words of a help text that wrap\n");
                   })});
  cases.push_back({"one word", kHead + std::string(size - kHead.size() - 1, 'w') + "\n"});
  cases.push_back(
      {"list entries", Filled(size, [](std::size_t) { return std::string("  t  d\n"); })});
  cases.push_back(
      {"indented lines", Filled(size, [](std::size_t) { return std::string("  line\n"); })});
  // Links to a thousand topics (ten in a quick run), each named many times over.
  const std::size_t count = size / 1000;
  std::string topics;
  for (std::size_t t = 0; t < count; ++t)
    topics += "[context " + std::to_string(t + 1) + "]\nT" + std::to_string(t) + "\n";
  std::string links = Filled(size - topics.size(), [count](std::size_t i) {
    return "T" + std::to_string(i % count) + "\n";
  });
  cases.push_back({"links", links + topics});
  return cases;
}

// Seconds from the help command until the window has shown and painted the topic.
double Show(TQtWidgetset& widgetset, const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  widgetset.WinHelp(nullptr, file, HELP_CONTENTS, 0);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) window->grab();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TQtProbe(widgetset).CloseHelpWindow();
  QCoreApplication::processEvents();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  TQtWidgetset widgetset(argc, argv);
  const LumoTest::TTempFolder folder("lumo-help-bench");
  double plain = 0;
  bool met = true;
  for (const TCase& c : Cases(quick ? kLimit / 100 : kLimit)) {
    const std::string file = folder / "HELP.HLP";
    folder.Write("HELP.HLP", c.Text);
    // The best of three, as the machine may be busy with other work.
    double seconds = Show(widgetset, file);
    for (int run = 1; run < 3; ++run) seconds = std::min(seconds, Show(widgetset, file));
    if (plain == 0) plain = seconds;
    const double ratio = seconds / plain;
    std::printf("%-16s %8zu bytes  %7.3f s  ratio %.2f\n", c.Name, c.Text.size(), seconds, ratio);
    met = met && ratio <= 2 && seconds < 1;
  }
  std::printf("Help window, worst layouts against plain paragraphs: goal %s\n",
              met ? "met" : "NOT met");
  return 0;
}
