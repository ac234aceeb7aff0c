#include "QtHelpViewer.h"

#include <QCoreApplication>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <lumo/Widgetset.h>
#include "HelpFile.h"
#include "QtDialogs.h"
#include "QtText.h"

namespace Lumo {

namespace {

namespace fs = std::filesystem;

// Where the help file named name is: a bare name in the current folder, then beside the
// executable; a name with a folder in it as it stands. A Windows path such as
// "C:\PROG\STATUS\STATUS.HLP" is no bare name and names no file here.
std::optional<fs::path> FindHelpFile(std::string_view name) {
  // A zero byte would end the name early where the system reads it.
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path file(name);
  std::vector<fs::path> places;
  if (name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos) {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (!error) places.push_back(here / file);
    places.push_back(fs::path(ToStdString(QCoreApplication::applicationDirPath())) / file);
  } else {
    places.push_back(file);
  }
  for (const fs::path& place : places) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) return place;
  }
  return std::nullopt;
}

void Say(const std::string& text) {
  QtMessageBox(text, "Help", TMessageKind::Information);
}

}  // namespace

TQtHelpViewer::~TQtHelpViewer() {
  delete window_.data();
}

void TQtHelpViewer::Help(std::string_view file, int command, long data) {
  if (command != HELP_CONTENTS && command != HELP_CONTEXT) return;
  const std::string name(file);
  const std::optional<fs::path> path = FindHelpFile(file);
  if (!path) {
    Say("Cannot find the help file " + name + ".");
    return;
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    Say("Cannot read the help file " + name + ".");
    return;
  }
  const THelpFile help = THelpFile::Parse(text.str());
  const THelpTopic* topic =
      command == HELP_CONTENTS ? help.ContentsTopic() : help.ContextTopic(data);
  if (topic == nullptr) {
    Say(command == HELP_CONTENTS
            ? "The help file " + name + " holds no topics."
            : "The help file " + name + " has no topic for context " + std::to_string(data) + ".");
    return;
  }
  Show(topic->Title, topic->Body);
}

void TQtHelpViewer::Show(const std::string& title, const std::string& body) {
  if (window_ == nullptr) {
    window_ = new QWidget(nullptr, Qt::Window);
    // Help neither keeps the program running nor ends it when it closes.
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(window_);
    // Nothing in a help file is followed anywhere.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_);
    window_->resize(620, 460);
  }
  const QString heading = ToQString(title);
  window_->setWindowTitle(heading.isEmpty() ? QStringLiteral("Help")
                                            : heading + QStringLiteral(" - Help"));
  // The text is escaped, so that nothing in the file is read as markup; it keeps its
  // lines and columns, and wraps only where the screen is too narrow for them.
  const QString html = QStringLiteral("<h3>") + heading.toHtmlEscaped() +
                       QStringLiteral("</h3><pre style=\"white-space: pre-wrap\">") +
                       ToQString(body).toHtmlEscaped() + QStringLiteral("</pre>");
  browser_->setHtml(html);
  if (!window_->isVisible()) {
    // As wide as the longest line, within the screen.
    QTextDocument measure;
    measure.setDefaultFont(browser_->font());
    measure.setDocumentMargin(browser_->document()->documentMargin());
    measure.setHtml(html);
    const int chrome =
        2 * browser_->frameWidth() + browser_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    int width = static_cast<int>(std::ceil(measure.idealWidth())) + chrome;
    if (const QScreen* screen = window_->screen())
      width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    window_->resize(std::max(width, 320), window_->height());
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

bool TQtHelpViewer::Shown() const {
  return window_ != nullptr && window_->isVisible();
}

std::string TQtHelpViewer::Title() const {
  return window_ == nullptr ? std::string() : ToStdString(window_->windowTitle());
}

std::string TQtHelpViewer::Text() const {
  return browser_ == nullptr ? std::string() : ToStdString(browser_->toPlainText());
}

}  // namespace Lumo
