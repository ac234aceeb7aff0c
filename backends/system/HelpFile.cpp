/*
 * Turns help text into topics and a topic into blocks for display. Parse cuts the text into lines,
 * lets TopicStart decide where topics begin, and ends by indexing the titles. Layout later walks
 * one topic's body line by line, asks that index whether a line is a link, and otherwise lets the
 * indent and the block still open decide where the text goes. Long words are cut only once the
 * blocks are complete, and a closing note adds up what the limits changed.
 */
#include "HelpFile.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Lumo {

namespace {

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The topic a line starts, if it starts one.
std::optional<THelpTopic> TopicStart(std::string_view line) {
  // A carriage return left by a Windows line end would otherwise spoil both comparisons below.
  line = TrimRight(line);
  THelpTopic topic;
  if (line == "[contents]") {
    topic.Contents = true;
    return topic;
  }
  constexpr std::string_view kContext = "[context ";
  // The prefix is 9 bytes, so "[context ]" with its 10 is refused, while "[context 12]" leaves the
  // two bytes "12" as the number.
  if (line.size() <= kContext.size() + 1 || line.substr(0, kContext.size()) != kContext ||
      line.back() != ']')
    return std::nullopt;
  const std::string_view number = line.substr(kContext.size(), line.size() - kContext.size() - 1);
  long value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Digits must fill the whole bracket: "12x" stops early at the x, and a number too large for
  // long sets error.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  topic.Context = value;
  return topic;
}

bool Blank(std::string_view line) {
  return TrimRight(line).empty();
}

std::size_t Indent(std::string_view line) {
  // A line of blanks alone gives npos, which min turns into its length. A tab counts as one.
  return std::min(line.find_first_not_of(" \t"), line.size());
}

void AppendWords(std::string& text, std::string_view words) {
  if (!text.empty()) text += ' ';
  text += words;
}

// text with each run of non-blanks longer than maxWord bytes cut there, at the start of
// a character, and an ellipsis put in its place; cut counts the runs cut.
std::string CutLongWords(std::string_view text, std::size_t maxWord, std::size_t& cut) {
  std::string out;
  out.reserve(std::min(text.size(), std::size_t{1} << 16));
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      run = 0;
      out += c;
      continue;
    }
    // UTF-8 continuation bytes are not counted and never cut at, so the limit is in characters.
    // With maxWord 3, "abc" stays whole and "abcd" becomes "abc" and the ellipsis.
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (run >= maxWord && !continuation) {
      out += "\u2026";
      ++cut;
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
      run = 0;
      // The skip stopped on the blank that ends the word, and the loop's own step would lose it.
      if (i < text.size()) out += text[i];
      continue;
    }
    if (!continuation) ++run;
    out += c;
  }
  return out;
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

THelpFile THelpFile::Parse(std::string_view text) {
  THelpFile file;
  // These are views into text; the topics copy what they keep.
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::size_t i = 0;
  while (i < lines.size() && !TopicStart(lines[i])) ++i;
  while (i < lines.size()) {
    // Both skipping loops stop only at a topic's start or at the end, so the optional holds a
    // value here.
    THelpTopic topic = *TopicStart(lines[i++]);
    // Two starts in a row give a first topic without title or body. A blank line here is taken as
    // an empty title.
    if (i < lines.size() && !TopicStart(lines[i])) topic.Title = TrimRight(lines[i++]);
    std::size_t first = i;
    while (i < lines.size() && !TopicStart(lines[i])) ++i;
    std::size_t last = i;
    while (first < last && Blank(lines[first])) ++first;
    while (last > first && Blank(lines[last - 1])) --last;
    for (std::size_t k = first; k < last; ++k) {
      if (k > first) topic.Body += '\n';
      topic.Body += TrimRight(lines[k]);
    }
    file.topics_.push_back(std::move(topic));
  }
  // Indices stay right when the vector is moved, as pointers into a copied file would not.
  // Untitled topics are not indexed.
  for (std::size_t i = 0; i < file.topics_.size(); ++i)
    if (!file.topics_[i].Title.empty()) file.byTitle_[file.topics_[i].Title].push_back(i);
  return file;
}

const THelpTopic* THelpFile::ContentsTopic() const {
  for (const THelpTopic& topic : topics_)
    if (topic.Contents) return &topic;
  return topics_.empty() ? nullptr : &topics_.front();
}

const THelpTopic* THelpFile::ContextTopic(long context) const {
  for (const THelpTopic& topic : topics_)
    if (!topic.Contents && topic.Context == context) return &topic;
  return nullptr;
}

std::optional<std::size_t> THelpFile::OtherTopicTitled(std::string_view title,
                                                       const THelpTopic& notThis) const {
  const auto found = byTitle_.find(std::string(title));
  if (found == byTitle_.end()) return std::nullopt;
  // Topics are told apart by address, so notThis must be an element of topics_, not a copy. If
  // topics 1 and 4 share a title, it links to 4 within topic 1 and to 1 everywhere else.
  for (std::size_t index : found->second)
    if (&topics_[index] != &notThis) return index;
  return std::nullopt;
}

std::string THelpFile::ShownTitle(const THelpTopic& topic) {
  std::size_t cut = 0;
  return CutLongWords(topic.Title, kMaxWord, cut);
}

std::vector<THelpBlock> THelpFile::Layout(const THelpTopic& topic) const {
  std::vector<THelpBlock> blocks;
  std::size_t links = 0, unlinked = 0, entries = 0, asLines = 0, leftOut = 0;
  // The block that the next line may go on: a paragraph, or an entry whose term stands
  // at entryIndent.
  bool open = false;
  std::size_t entryIndent = 0;
  std::string_view body = topic.Body;
  for (std::size_t at = 0; at <= body.size();) {
    const std::size_t end = std::min(body.find('\n', at), body.size());
    const std::string_view line = TrimRight(body.substr(at, end - at));
    at = end + 1;
    if (line.empty()) {
      // After a blank line, even a deeper indented line no longer joins the entry above.
      open = false;
      continue;
    }
    const std::size_t indent = Indent(line);
    const std::string_view text = line.substr(indent);
    THelpBlock* last = blocks.empty() || !open ? nullptr : &blocks.back();
    // A line that would start a block past the last one shown, and every line after it.
    const bool continues =
        last != nullptr &&
        (last->Kind == THelpBlock::Paragraph ? indent == 0 : indent > entryIndent);
    if (blocks.size() >= kMaxBlocks && !continues) {
      ++leftOut;
      continue;
    }
    // Tested before the indent, so an indented title is a link too, and a title ends the paragraph
    // it interrupts.
    if (const std::optional<std::size_t> target = OtherTopicTitled(text, topic)) {
      if (links < kMaxLinks) {
        ++links;
        blocks.push_back({THelpBlock::Link, std::string(text), {}, *target});
        open = false;
        continue;
      }
      ++unlinked;
    }
    if (indent == 0) {
      if (last != nullptr && last->Kind == THelpBlock::Paragraph) {
        AppendWords(last->Text, text);
      } else {
        blocks.push_back({THelpBlock::Paragraph, std::string(text), {}});
        open = true;
      }
      continue;
    }
    // Tested before the search for a gap, so two blanks inside a description do not start another
    // entry.
    if (last != nullptr && last->Kind == THelpBlock::Entry && indent > entryIndent) {
      AppendWords(last->Detail, text);
      continue;
    }
    // A term, two blanks or more, its description.
    const std::size_t gap = text.find("  ");
    if (gap != std::string_view::npos && entries == kMaxEntries) {
      ++asLines;
    } else if (gap != std::string_view::npos) {
      ++entries;
      // In "Open    Loads a file" gap is 4, and skipping the four blanks leaves "Loads a file".
      // The line is trimmed, so some description always follows.
      const std::string_view detail = text.substr(gap);
      blocks.push_back({THelpBlock::Entry, std::string(text.substr(0, gap)),
                        std::string(detail.substr(Indent(detail)))});
      entryIndent = indent;
      open = true;
      continue;
    }
    blocks.push_back({THelpBlock::Line, std::string(text), {}});
    open = false;
  }
  // Lines were joined with a blank, so no word here is made of two. A link keeps its Target
  // however its text is cut.
  std::size_t cut = 0;
  for (THelpBlock& block : blocks) {
    block.Text = CutLongWords(block.Text, kMaxWord, cut);
    block.Detail = CutLongWords(block.Detail, kMaxWord, cut);
  }
  std::vector<std::string> omitted;
  if (cut > 0)
    omitted.push_back(Counted(cut, "word is", "words are") + " cut short after " +
                      std::to_string(kMaxWord) + " characters");
  if (leftOut > 0)
    omitted.push_back(Counted(leftOut, "line is", "lines are") + " left out at the end");
  if (asLines > 0)
    omitted.push_back(Counted(asLines, "list entry is", "list entries are") + " shown as lines");
  if (unlinked > 0)
    omitted.push_back(Counted(unlinked, "title is", "titles are") + " shown without a link");
  if (!omitted.empty()) {
    std::string note = "This topic is too long to show in full: ";
    for (std::size_t i = 0; i < omitted.size(); ++i) note += (i > 0 ? "; " : "") + omitted[i];
    blocks.push_back({THelpBlock::Note, note + ".", {}});
  }
  return blocks;
}

}  // namespace Lumo
