/*
 * Turns one topic of a parsed help file into HTML, shows it in a text browser and keeps the list
 * of topics to go back to. Help requests, link clicks, Back and Contents all end in Go, which
 * checks the place, records the one being left if asked, and calls Render. Render lays the topic
 * out into blocks and rebuilds the page, title and button states from them. The same blocks later
 * serve to measure the window's width and to list the links, so both need a topic shown first.
 * Each remembered place shares ownership of its file, which therefore lives as long as Back can
 * reach it.
 */
#include "dialogs/QtHelpWindow.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/QtText.h"

namespace Lumo {

namespace {

// A link's address: the index of the topic it leads to.
constexpr const char* kTopicScheme = "topic";

QString Escaped(const std::string& text) {
  return ToQString(text).toHtmlEscaped();
}

// The topic as the browser shows it. Every text of the file is escaped; the only links
// are those the layout found, to topics of the same file.
QString TopicHtml(const THelpTopic& topic, const std::vector<THelpBlock>& blocks) {
  QString html =
      QStringLiteral("<h2>") + Escaped(THelpFile::ShownTitle(topic)) + QStringLiteral("</h2>");
  bool inList = false;
  for (const THelpBlock& block : blocks) {
    // Consecutive entries share one table; the first block of another kind closes it before adding
    // its own markup.
    if (inList && block.Kind != THelpBlock::Entry) html += QStringLiteral("</table>");
    switch (block.Kind) {
      case THelpBlock::Paragraph:
        html += QStringLiteral("<p>") + Escaped(block.Text) + QStringLiteral("</p>");
        break;
      case THelpBlock::Line:
        html += QStringLiteral("<p class=\"line\">") + Escaped(block.Text) + QStringLiteral("</p>");
        break;
      case THelpBlock::Link:
        // For target 12 the address is "topic:12". The arg calls bind to this literal alone,
        // before the file's text is joined on, so a "%1" within that text stays as it is.
        html += QStringLiteral("<p class=\"link\"><a href=\"%1:%2\">")
                    .arg(QLatin1String(kTopicScheme))
                    .arg(block.Target) +
                Escaped(block.Text) + QStringLiteral("</a></p>");
        break;
      case THelpBlock::Note:
        html += QStringLiteral("<p><i>") + Escaped(block.Text) + QStringLiteral("</i></p>");
        break;
      case THelpBlock::Entry:
        if (!inList)
          html += QStringLiteral(
              "<table style=\"margin-left: 2em; margin-top: 6px; margin-bottom: 6px\" "
              "cellspacing=\"0\" cellpadding=\"2\">");
        html += QStringLiteral("<tr><td class=\"term\"><b>") + Escaped(block.Text) +
                QStringLiteral("</b></td><td>") + Escaped(block.Detail) +
                QStringLiteral("</td></tr>");
        break;
    }
    inList = block.Kind == THelpBlock::Entry;
  }
  // A topic that ends with an entry leaves the loop with its table still open.
  if (inList) html += QStringLiteral("</table>");
  return html;
}

}  // namespace

// Of the dialog kind, which the window system keeps over its owner and minimises with
// it, yet sizeable and with a button to maximise it.
TQtHelpWindow::TQtHelpWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      owned_(*this) {
  // Help neither keeps the program running nor ends it when it closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setMovable(false);
  back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
  back_->setShortcuts({QKeySequence::Back, QKeySequence(Qt::Key_Backspace)});
  back_->setToolTip(QStringLiteral("Back to the topic shown before"));
  contents_ =
      bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Contents"));
  contents_->setToolTip(QStringLiteral("The help file's contents"));
  layout->addWidget(bar);
  browser_ = new QTextBrowser(this);
  // Links are followed here, to topics of the file, and nowhere else.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  // Read once, not with each of a topic's thousands of lines.
  browser_->document()->setDefaultStyleSheet(
      QStringLiteral("p.line { margin-left: 2em; margin-top: 0; margin-bottom: 0 }"
                     "p.link { margin-left: 2em; margin-top: 2px; margin-bottom: 2px }"
                     "td.term { padding-right: 1em }"));
  layout->addWidget(browser_);
  connect(browser_, &QTextBrowser::anchorClicked, this, &TQtHelpWindow::LinkClicked);
  connect(back_, &QAction::triggered, this, [this] { Back(); });
  connect(contents_, &QAction::triggered, this, [this] {
    // The contents topic is an element of the file's topic array, so its distance from the array's
    // start is its index.
    const THelpTopic* contents = shown_.File != nullptr ? shown_.File->ContentsTopic() : nullptr;
    if (contents != nullptr)
      Go({shown_.File, static_cast<std::size_t>(contents - shown_.File->Topics().data())}, true);
  });
  // A starting size: each opening sets the width anew, while the height is kept.
  resize(620, 460);
}

void TQtHelpWindow::ShowTopic(std::shared_ptr<const THelpFile> file, std::size_t topic,
                              QWidget* owner) {
  // Read before anything is shown, since it decides both the Back list and whether the window is
  // sized and placed. One already visible stays where it is.
  const bool opening = !isVisible();
  owned_.SetOwner(owner);
  // A window opened anew starts a fresh Back list.
  if (opening) history_.clear();
  // On a fresh opening shown_ may still hold the topic from last time; not remembering it keeps
  // the cleared list empty.
  Go({std::move(file), topic}, !opening);
  if (opening) {
    // Needs the blocks Go has just laid out, and comes before the centring, which depends on the
    // final width.
    FitWidth();
    owned_.CentreOverOwner();
    const bool minimised = owned_.PrepareShow();
    show();
    // A window that is to appear minimised is not raised or activated.
    if (minimised) return;
  }
  raise();
  activateWindow();
}

void TQtHelpWindow::Go(TPlace place, bool remember) {
  // An index beyond the file's topics, from a caller or a link, leaves the shown topic and the
  // Back list untouched.
  if (place.File == nullptr || place.Topic >= place.File->Topics().size()) return;
  // Showing the same place again adds no entry. Files are compared by pointer, so one parsed again
  // counts as another file.
  if (remember && shown_.File != nullptr &&
      (shown_.File != place.File || shown_.Topic != place.Topic))
    history_.push_back(shown_);
  shown_ = std::move(place);
  // Comes after both the list and shown_ are updated, because Render reads the two.
  Render();
}

bool TQtHelpWindow::Back() {
  if (history_.empty()) return false;
  TPlace previous = history_.back();
  // Removed before Go, so that Render disables Back when this was the last entry. Go is told not
  // to remember, or the topic being left would join the list and Back would swing between two
  // topics.
  history_.pop_back();
  Go(std::move(previous), false);
  return true;
}

void TQtHelpWindow::Render() {
  const THelpTopic& topic = shown_.File->Topics()[shown_.Topic];
  const QString heading = ToQString(THelpFile::ShownTitle(topic));
  setWindowTitle(heading.isEmpty() ? QStringLiteral("Help") : heading + QStringLiteral(" - Help"));
  blocks_ = shown_.File->Layout(topic);
  browser_->setHtml(TopicHtml(topic, blocks_));
  back_->setEnabled(!history_.empty());
  const THelpTopic* contents = shown_.File->ContentsTopic();
  // Contents is disabled on the contents topic itself, recognised by its address within the same
  // file.
  contents_->setEnabled(contents != nullptr && contents != &topic);
}

void TQtHelpWindow::LinkClicked(const QUrl& url) {
  if (url.scheme() != QLatin1String(kTopicScheme) || shown_.File == nullptr) return;
  bool number = false;
  // The path of "topic:12" is "12"; anything that is not a number is ignored, and Go checks the
  // range.
  const qulonglong topic = url.path().toULongLong(&number);
  if (number) Go({shown_.File, static_cast<std::size_t>(topic)}, true);
}

void TQtHelpWindow::FitWidth() {
  // Measured from the blocks with the browser's fonts rather than by laying the topic out
  // a second time. Paragraphs wrap; the widest line that cannot is an entry's or an
  // indented one. The window is as wide as those need, at least a comfortable reading
  // width: no text needs measuring past the characters that reach it.
  const QFont font = browser_->font();
  QFont bold = font;
  bold.setBold(true);
  QFont heading = bold;
  heading.setPointSizeF(font.pointSizeF() * 1.5);
  const QFontMetricsF plain(font), strong(bold), title(heading);
  const int chrome =
      2 * browser_->frameWidth() + browser_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
  const int reading = browser_->fontMetrics().averageCharWidth() * 84 + chrome;
  constexpr qsizetype kMeasured = 400;
  // UTF-8 takes at most four bytes a character, so the first 1600 bytes are enough for the 400
  // characters measured, and a very long paragraph is not converted whole.
  const auto advance = [&](const QFontMetricsF& metrics, const std::string& text) {
    return metrics.horizontalAdvance(ToQString(text.substr(0, kMeasured * 4)).left(kMeasured));
  };
  // Two line heights stand in for the style sheet's 2em margin.
  const qreal indent = 2 * plain.height();
  const THelpTopic& topic = shown_.File->Topics()[shown_.Topic];
  qreal ideal = advance(title, THelpFile::ShownTitle(topic));
  for (const THelpBlock& block : blocks_) {
    qreal width = 0;
    switch (block.Kind) {
      case THelpBlock::Paragraph:
      case THelpBlock::Note:
        width = advance(plain, block.Text);
        break;
      case THelpBlock::Line:
      case THelpBlock::Link:
        width = indent + advance(plain, block.Text);
        break;
      case THelpBlock::Entry:
        width = indent + advance(strong, block.Text) + plain.height() +
                advance(plain, block.Detail) + 8;
        break;
    }
    ideal = std::max(ideal, width);
    // The width is capped at the reading width below, so further blocks cannot change the result.
    if (ideal + chrome >= reading) break;
  }
  ideal += 2 * browser_->document()->documentMargin();
  // With an ideal of 300.2, a chrome of 30 and a reading width of 600, this gives 301 + 30 = 331.
  int width = std::min(static_cast<int>(std::ceil(ideal)) + chrome, reading);
  if (const QScreen* s = screen()) width = std::min(width, s->availableGeometry().width() * 9 / 10);
  resize(std::max(width, 320), height());
}

bool TQtHelpWindow::ClickBack() {
  if (!back_->isEnabled()) return false;
  // Runs the connected Back before returning, so the earlier topic is already shown.
  back_->trigger();
  return true;
}

std::string TQtHelpWindow::Text() const {
  return ToStdString(browser_->toPlainText());
}

std::vector<std::string> TQtHelpWindow::Links() const {
  std::vector<std::string> links;
  for (const THelpBlock& block : blocks_)
    if (block.Kind == THelpBlock::Link) links.push_back(block.Text);
  return links;
}

bool TQtHelpWindow::FollowLink(const std::string& title) {
  // A click on the link where the browser shows it.
  const QString text = ToQString(title);
  for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isAnchor() || fragment.text() != text) continue;
      QTextCursor cursor(browser_->document());
      // One past the fragment's start puts the cursor inside the link rather than at its edge.
      cursor.setPosition(fragment.position() + 1);
      browser_->setTextCursor(cursor);
      browser_->ensureCursorVisible();
      // Taken after the scrolling, since the rectangle is in viewport coordinates and moves with
      // it.
      const QPointF at = browser_->cursorRect().center();
      QWidget* viewport = browser_->viewport();
      const QPointF global = viewport->mapToGlobal(at);
      // The browser reports a link as clicked on release, after a press on the same link, so both
      // are sent.
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &click);
      }
      // The click has already replaced the document's content, so the loops' block and iterator
      // must not be used again.
      return true;
    }
  }
  return false;
}

}  // namespace Lumo
