#include "HelpFile.h"

#include <algorithm>
#include <charconv>

namespace Lumo {

namespace {

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The topic a line starts, if it starts one.
std::optional<THelpTopic> TopicStart(std::string_view line) {
  line = TrimRight(line);
  THelpTopic topic;
  if (line == "[contents]") {
    topic.Contents = true;
    return topic;
  }
  constexpr std::string_view kContext = "[context ";
  if (line.size() <= kContext.size() + 1 || line.substr(0, kContext.size()) != kContext ||
      line.back() != ']')
    return std::nullopt;
  const std::string_view number = line.substr(kContext.size(), line.size() - kContext.size() - 1);
  long value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  topic.Context = value;
  return topic;
}

bool Blank(std::string_view line) {
  return TrimRight(line).empty();
}

std::size_t Indent(std::string_view line) {
  return std::min(line.find_first_not_of(" \t"), line.size());
}

void AppendWords(std::string& text, std::string_view words) {
  if (!text.empty()) text += ' ';
  text += words;
}

}  // namespace

THelpFile THelpFile::Parse(std::string_view text) {
  THelpFile file;
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::size_t i = 0;
  while (i < lines.size() && !TopicStart(lines[i])) ++i;
  while (i < lines.size()) {
    THelpTopic topic = *TopicStart(lines[i++]);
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
  for (std::size_t index : found->second)
    if (&topics_[index] != &notThis) return index;
  return std::nullopt;
}

std::vector<THelpBlock> THelpFile::Layout(const THelpTopic& topic) const {
  std::vector<THelpBlock> blocks;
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
      open = false;
      continue;
    }
    const std::size_t indent = Indent(line);
    const std::string_view text = line.substr(indent);
    if (const std::optional<std::size_t> target = OtherTopicTitled(text, topic)) {
      blocks.push_back({THelpBlock::Link, std::string(text), {}, *target});
      open = false;
      continue;
    }
    THelpBlock* last = blocks.empty() || !open ? nullptr : &blocks.back();
    if (indent == 0) {
      if (last != nullptr && last->Kind == THelpBlock::Paragraph) {
        AppendWords(last->Text, text);
      } else {
        blocks.push_back({THelpBlock::Paragraph, std::string(text), {}});
        open = true;
      }
      continue;
    }
    if (last != nullptr && last->Kind == THelpBlock::Entry && indent > entryIndent) {
      AppendWords(last->Detail, text);
      continue;
    }
    // A term, two blanks or more, its description.
    const std::size_t gap = text.find("  ");
    if (gap != std::string_view::npos) {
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
  return blocks;
}

}  // namespace Lumo
