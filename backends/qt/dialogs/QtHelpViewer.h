#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/QtHelpWindow.h"

namespace Lumo {

// The help viewer of the Qt widgetset: one help window showing a topic of a help file in
// the format THelpFile reads. A bare file name is looked up where the program was
// installed, beside the executable and then in the package's data folder, before the
// current folder; any other name is opened as it stands. The name is only ever opened as
// a file, never handed to a shell or another program. When the file is not there, a
// message box over the owner's window says so plainly.
class TQtHelpViewer {
 public:
  TQtHelpViewer() = default;
  ~TQtHelpViewer();
  TQtHelpViewer(const TQtHelpViewer&) = delete;
  TQtHelpViewer& operator=(const TQtHelpViewer&) = delete;

  // HELP_CONTENTS shows the contents topic, HELP_CONTEXT the topic of context number
  // data, in the help window over owner (null for none); other commands do nothing.
  void Help(QWidget* owner, std::string_view file, int command, long data);

  // The help window, once it was opened; null before.
  TQtHelpWindow* Window() const { return window_; }
  bool Shown() const;
  std::string Title() const;
  // The topic shown: its title, then its text.
  std::string Text() const;

 private:
  QPointer<TQtHelpWindow> window_;
};

}  // namespace Lumo
