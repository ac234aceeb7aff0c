#pragma once

// The help files the Qt widgetset's help viewer reads: plain text in which a line
// "[contents]" or "[context N]" starts a topic, the line after it is the topic's title,
// and the topic runs to the next such line. Text before the first topic belongs to none.
// In a topic's text, blank lines part paragraphs; a line that holds nothing but another
// topic's title is a link to that topic; an indented line is a line of its own, and an
// indented term followed by two blanks or more and its description is an entry of a
// list, whose description goes on on the lines indented deeper that follow. This header
// includes no Qt header.
//
// What a topic lays out is bounded, so that no file the viewer accepts keeps it busy:
// a word longer than kMaxWord characters is cut short, a topic shows at most kMaxBlocks
// blocks, of them kMaxEntries list entries (those after them show as lines) and kMaxLinks
// links (the titles after them show as text), and a note at its end says what was left
// out or shown plainer.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumo {

struct THelpTopic {
  bool Contents = false;  // the [contents] topic
  long Context = 0;       // N of [context N]; 0 for the contents
  std::string Title;
  std::string Body;  // the lines after the title, without blank lines at either end
};

// One piece of a topic's text as the help window lays it out.
struct THelpBlock {
  enum TKind {
    Paragraph,  // Text: the paragraph's lines joined by blanks
    Line,       // Text: an indented line, as it stands
    Entry,      // Text: the term; Detail: its description, its lines joined by blanks
    Link,       // Text: the title of the topic Target
    Note,       // Text: what of the topic was left out, the last block
  };
  TKind Kind = Paragraph;
  std::string Text;
  std::string Detail;
  std::size_t Target = 0;  // an index into Topics()
};

class THelpFile {
 public:
  static constexpr std::size_t kMaxWord = 200;
  static constexpr std::size_t kMaxBlocks = 10000;
  static constexpr std::size_t kMaxEntries = 200;
  static constexpr std::size_t kMaxLinks = 250;

  // Reads the topics of text, which may have Windows line ends. A line that only looks
  // like a topic's start ("[context x]", a number out of range) is text of the topic.
  static THelpFile Parse(std::string_view text);

  const std::vector<THelpTopic>& Topics() const { return topics_; }
  // The [contents] topic, else the first one; null when there is none.
  const THelpTopic* ContentsTopic() const;
  // The first topic of context number context; null when there is none.
  const THelpTopic* ContextTopic(long context) const;
  // The topic's text in paragraphs, lines, list entries and links, within the bounds
  // above, and a Note when something was left out.
  std::vector<THelpBlock> Layout(const THelpTopic& topic) const;
  // The topic's title as the window shows it, with its long words cut short.
  static std::string ShownTitle(const THelpTopic& topic);

 private:
  // The first topic titled title other than notThis, as an index into Topics().
  std::optional<std::size_t> OtherTopicTitled(std::string_view title,
                                              const THelpTopic& notThis) const;

  std::vector<THelpTopic> topics_;
  // The topics of each title, in order, so that a line is matched as a link at once.
  std::unordered_map<std::string, std::vector<std::size_t>> byTitle_;
};

}  // namespace Lumo
