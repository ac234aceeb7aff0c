/*
 * Runs a private session bus with the AT-SPI launcher on it and questions it through a separate
 * reader script. The constructor returns only once the launcher answers, so Tree and TNameWatch
 * can be used straight away. Both get their results through text files in the session bus's
 * folder.
 */
#include "AccessibilityBus.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace LumoE2E {

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to seconds for done() to hold.
template <class F>
bool WaitFor(F done, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TAccessibilityBus::TAccessibilityBus(const std::string& display) : display_(display) {
  launcher_ = std::make_unique<TChildProcess>(
      std::vector<std::string>{LUMO_ATSPI_BUS_LAUNCHER, "--launch-immediately"}, Environment());
  // The launcher owns org.a11y.Bus once it can hand out the accessibility bus.
  const std::vector<std::string> ask{
      "sh", "-c",
      "exec dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
      "org.a11y.Bus.GetAddress >/dev/null 2>&1"};
  // The deadline is checked only between tries, and one try may take 5 s, so this can last about
  // 20 s.
  if (!WaitFor([&] { return RunProgram(ask, Environment(), 5000) == 0; }, 15))
    throw std::runtime_error("the AT-SPI bus launcher did not start");
}

TAccessibilityBus::~TAccessibilityBus() {
  // The launcher is a client of bus_, so it stops while that bus still runs.
  launcher_.reset();
}

std::vector<std::string> TAccessibilityBus::Environment() const {
  // The constructor calls this before launcher_ exists, so it may use only bus_ and display_.
  std::vector<std::string> env = bus_.Environment();
  env.insert(env.end(),
             {display_,
              // No settings daemon or dconf database: nothing is written to the home folder.
              "GSETTINGS_BACKEND=memory",
              // What a screen reader switches on in Qt programs.
              "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
  return env;
}

std::vector<std::string> TAccessibilityBus::ReaderCommand() const {
  return {LUMO_SYSTEM_PYTHON, LUMO_ATSPI_READER};
}

std::vector<TAccessibilityBus::TNode> TAccessibilityBus::Tree(
    const std::string& application) const {
  const std::string out = bus_.Folder() / "tree.txt";
  std::vector<std::string> command = ReaderCommand();
  command.insert(command.end(), {"tree", application, out});
  const int code = RunProgram(command, Environment(), 20000);
  if (code == 3)
    throw std::runtime_error("python3-pyatspi is missing: run scripts/install-deps.sh");
  std::vector<TNode> nodes;
  // Other failures, including the -1 of a reader stopped after 20 s, give an empty tree.
  if (code != 0) return nodes;
  for (const std::string& line : Lines(out)) {
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
    TNode node;
    node.Depth = std::stoi(line.substr(0, tab1));
    node.Role = line.substr(tab1 + 1, tab2 - tab1 - 1);
    // Further tabs stay in the name.
    node.Name = line.substr(tab2 + 1);
    nodes.push_back(node);
  }
  // Each node's parent is the last node before it one level up.
  std::vector<TNode*> path;
  // The pointers are taken only now, as a growing vector would move its nodes. With depths 0, 1,
  // 2, 1 the last node cuts path to the root and becomes its second child. A copy of the result
  // would still point into the original.
  for (TNode& node : nodes) {
    path.resize(static_cast<std::size_t>(node.Depth));
    if (!path.empty() && path.back() != nullptr) path.back()->Children.push_back(&node);
    path.push_back(&node);
  }
  return nodes;
}

TAccessibilityBus::TNameWatch::TNameWatch(const TAccessibilityBus& bus,
                                          const std::string& application, int seconds)
    : out_(bus.bus_.Folder() / "names.txt") {
  const std::string ready = bus.bus_.Folder() / "names.ready";
  // A file left by an earlier watch would end the wait before this reader listens.
  std::filesystem::remove(ready);
  std::vector<std::string> command = bus.ReaderCommand();
  command.insert(command.end(), {"names", application, out_, ready, std::to_string(seconds)});
  reader_ = std::make_unique<TChildProcess>(command, bus.Environment());
  // A reader that exits ends the wait early, and the second check turns that into the error.
  if (!WaitFor([&] { return std::filesystem::exists(ready) || !reader_->Running(); }, 20) ||
      !reader_->Running())
    throw std::runtime_error("the AT-SPI reader did not start listening");
}

std::vector<std::string> TAccessibilityBus::TNameWatch::Names() const {
  return Lines(out_);
}

}  // namespace LumoE2E
