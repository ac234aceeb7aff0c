#include "dialogs/QtHelpViewer.h"

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <lumo/Widgetset.h>
#include "HelpFile.h"
#include "core/QtText.h"
#include "dialogs/QtDialogs.h"

namespace Lumo {

namespace {

namespace fs = std::filesystem;

// The largest help file shown, in bytes: laid out in well under a second.
constexpr std::size_t kMaxHelpFileBytes = 1024 * 1024;

// The package's data folder relative to the executable's, where the install rules put
// the help files of the programs it ships.
#ifndef LUMO_HELP_FOLDER
#define LUMO_HELP_FOLDER "../share/lumo-statusbar"
#endif

// Where the help file named name is: a bare name beside the executable, then in the
// package's data folder beside the executable's, then in the current folder, so that a
// file planted in the folder the program was started from cannot stand in for the one
// installed with it; a name with a folder in it as it stands. A Windows path such as
// "C:\PROG\STATUS\STATUS.HLP" is no bare name and names no file here.
std::optional<fs::path> FindHelpFile(std::string_view name) {
  // A zero byte would end the name early where the system reads it.
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path file(name);
  std::vector<fs::path> places;
  if (name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos) {
    const fs::path programFolder(ToStdString(QCoreApplication::applicationDirPath()));
    places.push_back(programFolder / file);
    places.push_back(programFolder / LUMO_HELP_FOLDER / file);
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (!error) places.push_back(here / file);
  } else {
    places.push_back(file);
  }
  for (const fs::path& place : places) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) return place;
  }
  return std::nullopt;
}

void Say(QWidget* owner, const std::string& text) {
  QtMessageBox(owner, text, "Help", TMessageKind::Information);
}

}  // namespace

TQtHelpViewer::~TQtHelpViewer() {
  delete window_.data();
}

void TQtHelpViewer::Help(QWidget* owner, std::string_view file, int command, long data) {
  if (command != HELP_CONTENTS && command != HELP_CONTEXT) return;
  const std::string name(file);
  const std::optional<fs::path> path = FindHelpFile(file);
  if (!path) {
    Say(owner, "Cannot find the help file " + name + ".");
    return;
  }
  // A help file is a few pages of text. One far larger (a log, a disk image named so)
  // would keep the message loop laying it out for seconds or minutes: it is refused, read
  // no further than the limit even if it grows meanwhile.
  std::ifstream in(*path, std::ios::binary);
  std::string text;
  if (in.is_open()) {
    text.resize(kMaxHelpFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (!in.is_open() || in.bad()) {
    Say(owner, "Cannot read the help file " + name + ".");
    return;
  }
  if (text.size() > kMaxHelpFileBytes) {
    Say(owner, "The help file " + name + " is too large to show (more than " +
                   std::to_string(kMaxHelpFileBytes / 1024) + " KB).");
    return;
  }
  auto help = std::make_shared<const THelpFile>(THelpFile::Parse(text));
  const THelpTopic* topic =
      command == HELP_CONTENTS ? help->ContentsTopic() : help->ContextTopic(data);
  if (topic == nullptr) {
    Say(owner, command == HELP_CONTENTS ? "The help file " + name + " holds no topics."
                                        : "The help file " + name + " has no topic for context " +
                                              std::to_string(data) + ".");
    return;
  }
  if (window_ == nullptr) window_ = new TQtHelpWindow();
  const auto index = static_cast<std::size_t>(topic - help->Topics().data());
  window_->ShowTopic(std::move(help), index, owner);
}

bool TQtHelpViewer::Shown() const {
  return window_ != nullptr && window_->isVisible();
}

std::string TQtHelpViewer::Title() const {
  return window_ == nullptr ? std::string() : ToStdString(window_->windowTitle());
}

std::string TQtHelpViewer::Text() const {
  return window_ == nullptr ? std::string() : window_->Text();
}

}  // namespace Lumo
