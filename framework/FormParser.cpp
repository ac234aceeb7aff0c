/*
 * Splits the text of a stored form into object headers, properties and ends, and builds a tree of
 * nodes from them. Each call of Next reads one of these at at_, and the first has to be the root's
 * header. The stack open_ holds the blocks not yet ended; it decides whether a property may still
 * come and when the form is over. Property values go into the shared value_, which the next
 * property overwrites, so ParseForm copies what it keeps. A fault leaves by an EReadError that
 * carries the place.
 */
#include <lumo/FormParser.h>

#include <array>
#include <limits>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/TypInfo.h>
#include "FormParser_p.h"

namespace Lumo {

std::string FormErrorText(std::string_view sourceName, TFormPos pos, std::string_view message) {
  std::string text(sourceName);
  text += ':';
  text += std::to_string(pos.Line);
  text += ':';
  text += std::to_string(pos.Column);
  text += ": ";
  text += message;
  return text;
}

void RaiseFormError(std::string_view sourceName, TFormPos pos, std::string_view message) {
  throw EReadError(FormErrorText(sourceName, pos, message));
}

namespace {

// What each byte can be, ASCII only whatever the locale: the same text reads the same
// everywhere. One table lookup per character keeps the scanner's inner loops short.
enum : std::uint8_t { kSpace = 1, kDigit = 2, kHexDigit = 4, kIdentStart = 8, kIdentChar = 16 };

// The kinds are bits, so one byte can have several: '7' is kDigit, kHexDigit and kIdentChar (2 + 4
// + 16 = 22), '_' is 8 + 16 = 24. Bytes from 128 up have none, so a name cannot contain them.
constexpr std::array<std::uint8_t, 256> kCharKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    kinds[c] =
        static_cast<std::uint8_t>((c == ' ' || c == '\t' || c == '\r' || c == '\n' ? kSpace : 0) |
                                  (digit ? kDigit : 0) | (digit || hexLetter ? kHexDigit : 0) |
                                  (letter ? kIdentStart : 0) | (letter || digit ? kIdentChar : 0));
  }
  return kinds;
}();

// The cast keeps the index in 0..255 where char is signed. The '\0' that Peek gives at the end of
// the text has no kind, so these tests fail there without a check of their own.
bool Is(char c, std::uint8_t kind) {
  return (kCharKinds[static_cast<unsigned char>(c)] & kind) != 0;
}

// The caller has already tested c for kHexDigit or kDigit; other characters give a meaningless
// number. 'F' gives 70 - 65 + 10 = 15.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

}  // namespace

void TFormScanner::Fail(TFormPos pos, std::string_view message) const {
  RaiseFormError(source_, pos, message);
}

// The next character as an error message names it.
std::string TFormScanner::Found() const {
  // Tested before Peek, whose '\0' at the end looks the same as a zero byte in the text; such a
  // byte is named "#0".
  if (AtEnd()) return "the end of the text";
  if (Is(Peek(), kIdentStart)) {
    std::size_t end = at_;
    while (end < text_.size() && Is(text_[end], kIdentChar)) ++end;
    return std::string("'").append(text_.substr(at_, end - at_)).append("'");
  }
  const auto c = static_cast<unsigned char>(Peek());
  if (c >= 32 && c < 127) return std::string("'").append(1, static_cast<char>(c)).append("'");
  return "#" + std::to_string(c);
}

// SkipSpace, ReadIdent, IsKeyword and ReadInteger are inline: every line of a form passes
// through them, and the calls would cost as much as their work.

// Lines break here alone: at LF, at CR LF and at a lone CR, as the text's editor showed
// them.
inline void TFormScanner::SkipSpace() {
  // The place in a local, which the compiler keeps in a register through the loop.
  std::size_t at = at_;
  while (at < text_.size()) {
    const char c = text_[at];
    if (c == ' ' || c == '\t') {
      ++at;
      continue;
    }
    if (c != '\n' && c != '\r') break;
    ++at;
    // Without this step the LF of a CR LF would count as a second line and later positions would
    // be off.
    if (c == '\r' && at < text_.size() && text_[at] == '\n') ++at;
    ++line_;
    lineStart_ = at;
  }
  at_ = at;
}

// Does not check the first character: callers test kIdentStart first, or a word such as 12ab would
// pass as a name.
inline std::string_view TFormScanner::ReadIdent() {
  const std::size_t start = at_;
  std::size_t at = start;
  while (at < text_.size() && Is(text_[at], kIdentChar)) ++at;
  at_ = at;
  return text_.substr(start, at - start);
}

// `end` and `object` are property names only when '=' or '.' follows them.
inline bool TFormScanner::IsKeyword(std::string_view word, std::string_view keyword) const {
  // Expects at_ just past word, as ReadIdent leaves it. The comparison ignores case, so END closes
  // a block too.
  if (word.size() != keyword.size() || !SameText(word, keyword)) return false;
  // Looks ahead with a local index, so neither at_ nor the line count moves. Line breaks are
  // skipped as well: an `end` with '=' on the following line is still a property name.
  std::size_t next = at_;
  while (next < text_.size() && Is(text_[next], kSpace)) ++next;
  return next >= text_.size() || (text_[next] != '=' && text_[next] != '.');
}

const TFormLine& TFormScanner::Next() {
  SkipSpace();
  const TFormPos at = Here();
  if (!started_) {
    started_ = true;
    const std::size_t start = at_;
    if (!Is(Peek(), kIdentStart) || !IsKeyword(ReadIdent(), "object")) {
      // Goes back to the word so that Found names it and not what follows it.
      at_ = start;
      Fail(at, "expected 'object', found " + Found());
    }
    return ReadObject(at);
  }
  // open_ must not be empty here, so a caller stops calling once it has been given the root's
  // `end`.
  if (AtEnd()) Fail(at, "missing 'end' of object " + std::string(open_.back().Label));
  if (!Is(Peek(), kIdentStart))
    Fail(at, "expected a property name, 'object' or 'end', found " + Found());
  const std::size_t start = at_;
  const std::string_view word = ReadIdent();
  if (IsKeyword(word, "end")) return ReadEnd(at);
  if (IsKeyword(word, "object")) return ReadObject(at);
  return ReadProperty(at, start);
}

// The header after `object`: `Name: TClass`, or `TClass` alone for an unnamed component.
const TFormLine& TFormScanner::ReadObject(TFormPos at) {
  // Tested before the push, so at most MaxFormDepth blocks are open at once. This also bounds the
  // recursion of the reader's ReadBlock when it reads text.
  if (open_.size() >= MaxFormDepth)
    Fail(at, "objects nested more than " + std::to_string(MaxFormDepth) + " deep");
  SkipSpace();
  const TFormPos namePos = Here();
  if (!Is(Peek(), kIdentStart)) Fail(namePos, "expected a component name, found " + Found());
  const std::string_view first = ReadIdent();
  SkipSpace();
  // The first word is taken as the class until a ':' shows that it was the name. `object Button1:
  // TButton` gives both; `object TButton` leaves name empty and classPos equal to namePos.
  std::string_view name, className = first;
  TFormPos classPos = namePos;
  if (Peek() == ':') {
    ++at_;
    SkipSpace();
    classPos = Here();
    if (!Is(Peek(), kIdentStart)) Fail(classPos, "expected a class name, found " + Found());
    name = first;
    className = ReadIdent();
  }
  // Marks the enclosing block, so it has to come before the push, after which back() is the new
  // block.
  if (!open_.empty()) open_.back().HasChildren = true;
  open_.push_back({name.empty() ? className : name});
  current_.SetObject(at, name, className, namePos, classPos);
  return current_;
}

// The rest of `Name(.Name)* = value`, whose first word starts at start.
const TFormLine& TFormScanner::ReadProperty(TFormPos at, std::size_t start) {
  // No spaces are skipped around the dots: `Font.Size` is one name, while `Font .Size` fails at
  // the missing '='.
  while (Peek() == '.') {
    ++at_;
    if (!Is(Peek(), kIdentStart)) Fail(Here(), "expected a name after '.', found " + Found());
    ReadIdent();
  }
  const std::string_view name = text_.substr(start, at_ - start);
  // The tree keeps properties and children in separate lists, so a property placed after a child
  // could not keep its place there.
  if (open_.back().HasChildren)
    Fail(at, "property '" + std::string(name) + "' after a child object; properties come first");
  SkipSpace();
  if (Peek() != '=')
    Fail(Here(), "expected '=' after '" + std::string(name) + "', found " + Found());
  ++at_;
  // A value starts on the line of its name.
  while (Peek() == ' ' || Peek() == '\t') ++at_;
  ReadValue();
  current_.SetProperty(at, name, value_);
  return current_;
}

const TFormLine& TFormScanner::ReadEnd(TFormPos at) {
  open_.pop_back();
  // Empty after the pop means that this `end` was the root's; blank space may still follow it.
  if (open_.empty()) {
    SkipSpace();
    if (!AtEnd()) Fail(Here(), "text after the final 'end'");
  }
  current_.SetEnd(at);
  return current_;
}

void TFormScanner::ReadValue() {
  TFormValue& v = value_;
  v.Pos = Here();
  // value_ still holds the previous property's value, and the readers of strings, sets, lists and
  // binary data append to what is there.
  v.Integer = 0;
  v.Text.clear();
  v.Items.clear();
  v.ItemPos.clear();
  v.Bytes.clear();
  const char c = Peek();
  // A line break gets its own wording, since Found would name it by its code, such as "#10".
  if (AtEnd() || c == '\n' || c == '\r')
    Fail(v.Pos,
         "expected a value, found " + (AtEnd() ? Found() : std::string("the end of the line")));
  // The first character alone settles the kind. Whether an identifier or a number suits the
  // property is left to the reader, which knows the property's type.
  if (c == '-' || c == '$' || Is(c, kDigit)) {
    v.Kind = TFormValueKind::Integer;
    v.Integer = ReadInteger();
  } else if (Is(c, kIdentStart)) {
    v.Kind = TFormValueKind::Identifier;
    v.Text = ReadIdent();
  } else if (c == '\'' || c == '#') {
    v.Kind = TFormValueKind::String;
    ReadString(v.Text);
  } else if (c == '[') {
    v.Kind = TFormValueKind::Set;
    ReadSet();
  } else if (c == '(') {
    v.Kind = TFormValueKind::List;
    ReadList();
  } else if (c == '{') {
    v.Kind = TFormValueKind::Binary;
    ReadBinary();
  } else {
    Fail(v.Pos, "expected a value, found " + Found());
  }
}

// -?(digits | $hexdigits), within the range of a 64-bit signed integer.
inline std::int64_t TFormScanner::ReadInteger() {
  const TFormPos at = Here();
  const bool negative = Peek() == '-';
  if (negative) ++at_;
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
  // The negative side reaches one further: -9223372036854775808 is accepted, 9223372036854775808
  // is not.
  const std::uint64_t limit = negative ? kMaxPositive + 1 : kMaxPositive;
  const bool hex = Peek() == '$';
  if (hex) ++at_;
  const unsigned base = hex ? 16 : 10;
  const std::uint8_t digitKind = hex ? kHexDigit : kDigit;
  if (!Is(Peek(), digitKind))
    Fail(at, std::string("expected ") + (hex ? "hexadecimal digits" : "a number") + ", found " +
                 Found());
  // The largest magnitude that one more digit, up to lastDigit, keeps within the limit.
  const std::uint64_t most = hex ? limit / 16 : limit / 10;
  // For a positive decimal, most is 922337203685477580 and lastDigit is 7, so a last digit of 8
  // after those digits is too large. Testing before multiplying keeps magnitude from wrapping
  // around. Hexadecimal has the same limit: $FFFFFFFFFFFFFFFF is out of range, not -1.
  const auto lastDigit = static_cast<unsigned>(hex ? limit % 16 : limit % 10);
  std::uint64_t magnitude = 0;
  bool tooLarge = false;
  std::size_t next = at_;
  for (; next < text_.size() && Is(text_[next], digitKind); ++next) {
    const auto digit = static_cast<unsigned>(HexValue(text_[next]));
    if (magnitude > most || (magnitude == most && digit > lastDigit))
      tooLarge = true;
    else
      magnitude = magnitude * base + digit;
  }
  at_ = next;
  // Refuses `12px` and `1.5` instead of stopping after the digits. The loop reads on past an
  // overflow so that this fault is reported ahead of the range.
  if (Is(Peek(), kIdentChar) || Peek() == '.') Fail(at, "malformed number");
  if (tooLarge) Fail(at, "number out of range");
  if (!negative) return static_cast<std::int64_t>(magnitude);
  // This magnitude has no positive int64_t to negate, so the minimum is returned directly.
  if (magnitude == kMaxPositive + 1) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(magnitude);
}

// Quoted runs and #NN character codes joined without spaces, and further such strings
// after a '+' that may stand at the end of a line.
void TFormScanner::ReadString(std::string& out) {
  for (;;) {
    while (Peek() == '\'' || Peek() == '#') {
      if (Peek() == '\'')
        ReadQuoted(out);
      else
        out += ReadCharCode();
    }
    // The look for a '+' may cross lines. Restoring at_ without line_ and lineStart_ would make
    // the next SkipSpace count the same breaks again.
    const TState before = Save();
    SkipSpace();
    if (Peek() != '+') {
      Restore(before);
      return;
    }
    ++at_;
    SkipSpace();
    if (Peek() != '\'' && Peek() != '#')
      Fail(Here(), "expected a string after '+', found " + Found());
  }
}

// One quoted run, its doubled quotes read as one; the text between them is taken whole.
void TFormScanner::ReadQuoted(std::string& out) {
  const TFormPos open = Here();
  ++at_;
  for (;;) {
    const std::size_t run = at_;
    // Stopping at a line break keeps a string on one line, and leaves the counting of lines to
    // SkipSpace.
    while (at_ < text_.size() && text_[at_] != '\'' && text_[at_] != '\n' && text_[at_] != '\r')
      ++at_;
    out.append(text_.substr(run, at_ - run));
    if (Peek() != '\'') Fail(open, "unterminated string");
    ++at_;
    // A second quote right after the first stands for one quote and the run goes on: 'It''s' gives
    // It's, and '''' gives a single quote.
    if (Peek() != '\'') return;
    out += '\'';
    ++at_;
  }
}

char TFormScanner::ReadCharCode() {
  const TFormPos at = Here();
  ++at_;
  const bool hex = Peek() == '$';
  if (hex) ++at_;
  const std::uint8_t digitKind = hex ? kHexDigit : kDigit;
  if (!Is(Peek(), digitKind)) Fail(at, "expected a character code after '#', found " + Found());
  unsigned code = 0;
  while (Is(Peek(), digitKind)) {
    code = code * (hex ? 16 : 10) + static_cast<unsigned>(HexValue(Peek()));
    // Checked at each digit, so code stays small however many follow, and leading zeros do no
    // harm: #0065 and #$41 both give 'A'.
    if (code > 255) Fail(at, "character code out of range 0..255");
    ++at_;
  }
  return static_cast<char>(static_cast<unsigned char>(code));
}

void TFormScanner::ReadSet() {
  ++at_;
  SkipSpace();
  // The empty set is handled here because the loop wants an identifier first; for the same reason
  // `[a,]` is refused.
  if (Peek() == ']') {
    ++at_;
    return;
  }
  for (;;) {
    SkipSpace();
    if (!Is(Peek(), kIdentStart)) Fail(Here(), "expected an identifier in a set, found " + Found());
    // Taken before ReadIdent moves on. Items and ItemPos grow in step, as the reader finds the
    // place of Items[i] in ItemPos[i].
    value_.ItemPos.push_back(Here());
    value_.Items.emplace_back(ReadIdent());
    SkipSpace();
    if (Peek() == ']') {
      ++at_;
      return;
    }
    if (Peek() != ',') Fail(Here(), "expected ',' or ']' in a set, found " + Found());
    ++at_;
  }
}

void TFormScanner::ReadList() {
  ++at_;
  for (;;) {
    SkipSpace();
    if (Peek() == ')') {
      ++at_;
      return;
    }
    if (AtEnd()) Fail(Here(), "missing ')' at the end of the list");
    if (Peek() != '\'' && Peek() != '#')
      Fail(Here(), "expected a string in the list, found " + Found());
    value_.ItemPos.push_back(Here());
    // Items have no commas between them: ('a' 'b') gives two items, while ('a' + 'b') gives one,
    // as ReadString joins across the '+'.
    ReadString(value_.Items.emplace_back());
  }
}

void TFormScanner::ReadBinary() {
  ++at_;
  for (;;) {
    SkipSpace();
    if (Peek() == '}') {
      ++at_;
      return;
    }
    if (AtEnd()) Fail(Here(), "missing '}' at the end of the binary data");
    if (!Is(Peek(), kHexDigit))
      Fail(Here(), "expected a hexadecimal digit in binary data, found " + Found());
    const int high = HexValue(Peek());
    ++at_;
    // Spaces may stand between bytes but not within one: {0A FF} gives 10 and 255, while {0 A} is
    // reported as an odd number of digits.
    if (!Is(Peek(), kHexDigit)) {
      if (AtEnd() || Is(Peek(), kSpace) || Peek() == '}')
        Fail(Here(), "odd number of hexadecimal digits in binary data");
      Fail(Here(), "expected a hexadecimal digit in binary data, found " + Found());
    }
    value_.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + HexValue(Peek())));
    ++at_;
  }
}

// The tree of the scanner's lines: each block's properties, then the blocks inside it.
TFormNode ParseForm(std::string_view text, std::string_view sourceName) {
  TFormScanner lines(text, sourceName);
  TFormNode root;
  std::vector<TFormNode*> open;  // the blocks not yet ended, innermost last
  // open is empty before the first line, hence the test at the bottom. The loop ends with the
  // root's `end`, by which time Next has also checked that no text follows.
  do {
    const TFormLine& line = lines.Next();
    switch (line.Kind) {
      case TFormLineKind::Object: {
        // Pointers in open stay good as Children grows: a block gets a new child only while it is
        // the innermost one, when its earlier children have ended and left open.
        TFormNode& node = open.empty() ? root : open.back()->Children.emplace_back();
        node.Name = line.Name;
        node.ClassName = line.ClassName;
        node.Pos = line.Pos;
        node.NamePos = line.NamePos;
        node.ClassPos = line.ClassPos;
        open.push_back(&node);
        break;
      }
      case TFormLineKind::Property:
        // Copies the name and the value, since the scanner reuses its value for the next property.
        open.back()->Properties.push_back({std::string(line.Name), line.Pos, *line.Value});
        break;
      case TFormLineKind::End:
        open.pop_back();
        break;
    }
  } while (!open.empty());
  return root;
}

}  // namespace Lumo
