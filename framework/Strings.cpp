/*
 * Keeps an ordered list of strings in items_ and reports changes through OnChange. Text goes
 * through CutToShort before it is stored, so comparisons with stored items use the cut form.
 * SetText and Assign both end in SetStrings, which swaps the whole list at once and so reports one
 * change, not one per line.
 */
#include <lumo/Strings.h>

#include <lumo/Exceptions.h>

namespace Lumo {

const TClassInfo& TStrings::StaticClass() {
  static const TPropInfo props[] = {
      Prop::List<&TStrings::GetStrings, &TStrings::SetStrings>("Strings"),
  };
  static const TClassInfo info{"TStrings", &TPersistent::StaticClass(), props};
  return info;
}

TStrings& TStrings::operator=(const TStrings& other) {
  Assign(other);
  return *this;
}

void TStrings::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count)
    throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStrings::Strings(int index) const {
  CheckIndex(index, Count());
  return items_[static_cast<std::size_t>(index)];
}

void TStrings::SetString(int index, std::string_view value) {
  CheckIndex(index, Count());
  std::string cut = CutToShort(std::string(value));
  std::string& item = items_[static_cast<std::size_t>(index)];
  // Compared after cutting: a long value whose cut form equals the item is no change and raises no
  // event.
  if (item == cut) return;
  item = std::move(cut);
  Changed();
}

int TStrings::Add(std::string_view value) {
  items_.push_back(CutToShort(std::string(value)));
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int index, std::string_view value) {
  // One more than Count() is allowed, so with 3 items index 3 appends.
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, CutToShort(std::string(value)));
  Changed();
}

void TStrings::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
  Changed();
}

void TStrings::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

int TStrings::IndexOf(std::string_view value) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[static_cast<std::size_t>(i)], value)) return i;
  return -1;
}

// The last item gets a line break too; SetText drops no line and adds none when reading this back,
// unless an item itself contains a break.
std::string TStrings::GetText() const {
  std::string text;
  for (const std::string& item : items_) {
    text += item;
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // CR LF is one break: in "a\r\nb" end moves from 1 to 2 and the next line starts at 3.
    // "a\n\nb" still yields an empty middle line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  SetStrings(lines);
}

void TStrings::SetStrings(const std::vector<std::string>& items) {
  std::vector<std::string> cut;
  cut.reserve(items.size());
  for (const std::string& item : items) cut.push_back(CutToShort(item));
  // Equal lists stop here, which also makes assigning a list to itself silent.
  if (cut == items_) return;
  items_ = std::move(cut);
  Changed();
}

void TStrings::Assign(const TPersistent& source) {
  if (const auto* other = dynamic_cast<const TStrings*>(&source)) {
    SetStrings(other->items_);
    return;
  }
  TPersistent::Assign(source);
}

void TStrings::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace Lumo
