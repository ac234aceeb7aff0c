#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>
#include <string>
#include <string_view>

namespace Lumo {

// The help viewer of the Qt widgetset: one window showing a topic of a help file in the
// format THelpFile reads. A bare file name is looked up in the current folder, then beside
// the executable; any other name is opened as it stands. The name is only ever opened as
// a file, never handed to a shell or another program. When the file is not there, a
// message box says so plainly.
class TQtHelpViewer {
 public:
  TQtHelpViewer() = default;
  ~TQtHelpViewer();
  TQtHelpViewer(const TQtHelpViewer&) = delete;
  TQtHelpViewer& operator=(const TQtHelpViewer&) = delete;

  // HELP_CONTENTS shows the contents topic, HELP_CONTEXT the topic of context number
  // data; other commands do nothing.
  void Help(std::string_view file, int command, long data);

  bool Shown() const;
  std::string Title() const;
  // The topic shown: its title, then its text.
  std::string Text() const;

 private:
  void Show(const std::string& title, const std::string& body);

  QPointer<QWidget> window_;
  QPointer<QTextBrowser> browser_;
};

}  // namespace Lumo
