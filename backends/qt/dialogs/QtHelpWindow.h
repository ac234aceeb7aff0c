#pragma once

#include <QAction>
#include <QTextBrowser>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "HelpFile.h"
#include "core/QtOwnedWindow.h"

namespace Lumo {

// The help window: one topic of a help file at a time, in proportional type, with the
// topics it names as links to them, and Back and Contents above it. It stands over the
// window it was opened for as its dialog, without blocking it, and opens centred on it,
// as wide as the topic's longest line needs within the screen. Nothing of a help file is
// read as markup, and no link leads out of the file.
class TQtHelpWindow : public QWidget {
 public:
  TQtHelpWindow();

  // Shows topic (an index into file's topics) over owner (null for none); the topic
  // shown before goes on the Back list.
  void ShowTopic(std::shared_ptr<const THelpFile> file, std::size_t topic, QWidget* owner);
  // Goes back to the topic shown before; false when there is none.
  bool Back();
  // The topic shown: its title, then its text; and its links' texts, in order.
  std::string Text() const;
  std::vector<std::string> Links() const;
  // Follows the first link whose text is title, as a click on it does; false when there
  // is none.
  bool FollowLink(const std::string& title);
  // Presses Back as a click on it does; false when it is disabled.
  bool ClickBack();

 private:
  struct TPlace {
    std::shared_ptr<const THelpFile> File;
    std::size_t Topic;
  };
  // Shows place; the one shown now goes on the Back list when remember is true.
  void Go(TPlace place, bool remember);
  void Render();
  void LinkClicked(const QUrl& url);
  // As wide as the topic's longest line, within the screen.
  void FitWidth();

  TQtOwnedWindow owned_;
  QTextBrowser* browser_;
  QAction* back_;
  QAction* contents_;
  TPlace shown_;
  std::vector<THelpBlock> blocks_;  // the shown topic's, as laid out
  std::vector<TPlace> history_;
};

}  // namespace Lumo
