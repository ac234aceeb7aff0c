/*
 * Turns the text of a stored form into a tree of TFormNode and throws EReadError, with source
 * name, line and column, at the first thing that does not fit. ParseForm runs a TParser over the
 * text: ParseObject reads an object's properties, then calls itself for the child objects, and
 * ParseValue chooses a reader by the first character of a value. The readers share one position
 * and leave it just past what they read. Names are only collected here; no class or property is
 * looked up.
 */
#include <lumo/FormParser.h>

#include <limits>
#include <utility>

#include <lumo/Exceptions.h>
#include <lumo/TypInfo.h>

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

// Does not return, which TParser::Fail relies on for its noreturn mark.
void RaiseFormError(std::string_view sourceName, TFormPos pos, std::string_view message) {
  throw EReadError(FormErrorText(sourceName, pos, message));
}

namespace {

// ASCII only, whatever the locale: the same text reads the same everywhere.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || IsDigit(c);
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Expects a character that has passed IsDigit or IsHexDigit; anything else gives a meaningless
// number. 'f' gives 5 + 10 = 15.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// A recursive-descent parser over the characters of the text. It keeps the line and
// column of the next character so that every error names the offending token.
class TParser {
 public:
  TParser(std::string_view text, std::string_view sourceName) : text_(text), source_(sourceName) {}

  TFormNode Parse() {
    SkipSpace();
    TFormNode root;
    ParseObject(root, 1);
    SkipSpace();
    // Only white space may follow the root object, so a second root is an error and not silently
    // dropped.
    if (!AtEnd()) Fail(Here(), "text after the final 'end'");
    return root;
  }

 private:
  // The three values belong together: going back by the index alone would make later errors name
  // the wrong place.
  struct TState {
    std::size_t Index;
    std::int64_t Line;
    std::int64_t Column;
  };

  bool AtEnd() const { return index_ >= text_.size(); }
  // Past the end it gives a zero character, which matches no token, so most tests need no check
  // for the end. A zero character in the text looks the same, and AtEnd tells the two apart.
  char Peek(std::size_t ahead = 0) const {
    return index_ + ahead < text_.size() ? text_[index_ + ahead] : '\0';
  }
  TFormPos Here() const { return {line_, column_}; }
  TState Save() const { return {index_, line_, column_}; }
  void Restore(const TState& s) {
    index_ = s.Index;
    line_ = s.Line;
    column_ = s.Column;
  }

  // A line ends at LF, at CR LF and at a lone CR, as the text's editor showed it.
  void Advance() {
    if (AtEnd()) return;
    // In CR LF the CR only counts as a column and the LF starts the new line, so the pair counts
    // as one line end.
    const bool loneCr = text_[index_] == '\r' && Peek(1) != '\n';
    if (text_[index_] == '\n' || loneCr) {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++index_;
  }

  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) Advance();
  }

  [[noreturn]] void Fail(TFormPos pos, std::string_view message) const {
    RaiseFormError(source_, pos, message);
  }

  // The next character as an error message names it.
  std::string Found() const {
    if (AtEnd()) return "the end of the text";
    // A whole word is quoted, not just its first letter. Characters outside printable ASCII are
    // given by number, such as #200.
    if (IsIdentStart(Peek())) {
      std::size_t end = index_;
      while (end < text_.size() && IsIdentChar(text_[end])) ++end;
      return std::string("'").append(text_.substr(index_, end - index_)).append("'");
    }
    unsigned char c = static_cast<unsigned char>(Peek());
    if (c >= 32 && c < 127) return std::string("'").append(1, static_cast<char>(c)).append("'");
    return "#" + std::to_string(c);
  }

  // Would also accept a leading digit, so callers test IsIdentStart first.
  std::string ReadIdent() {
    std::string word;
    while (!AtEnd() && IsIdentChar(Peek())) {
      word += Peek();
      Advance();
    }
    return word;
  }

  // Name ( '.' Name )*, without spaces.
  std::string ReadDottedName() {
    std::string name = ReadIdent();
    while (Peek() == '.') {
      name += '.';
      Advance();
      // "Font.Name" is read as one name and "Font." fails here. In "Font .Name" the name ends at
      // the space, and the caller then misses its '='.
      if (!IsIdentStart(Peek())) Fail(Here(), "expected a name after '.', found " + Found());
      name += ReadIdent();
    }
    return name;
  }

  // The identifier that starts here, and whether it is used as a keyword: `end` and
  // `object` are property names only when '=' or '.' follows them.
  bool KeywordHere(std::string_view keyword) const {
    // Looks ahead without moving the position, so the caller can still read the word as a property
    // name.
    std::size_t end = index_;
    while (end < text_.size() && IsIdentChar(text_[end])) ++end;
    if (!SameText(text_.substr(index_, end - index_), keyword)) return false;
    while (end < text_.size() && IsSpace(text_[end])) ++end;
    return end >= text_.size() || (text_[end] != '=' && text_[end] != '.');
  }

  void ParseObject(TFormNode& node, int depth) {
    node.Pos = Here();
    if (!IsIdentStart(Peek()) || !KeywordHere("object"))
      Fail(node.Pos, "expected 'object', found " + Found());
    // The root has depth 1. The limit bounds the recursion, so deeply nested text gives an error
    // instead of exhausting the stack.
    if (depth > MaxFormDepth)
      Fail(node.Pos, "objects nested more than " + std::to_string(MaxFormDepth) + " deep");
    ReadIdent();
    SkipSpace();
    node.NamePos = Here();
    if (!IsIdentStart(Peek())) Fail(Here(), "expected a component name, found " + Found());
    std::string first = ReadIdent();
    SkipSpace();
    // The colon decides what the first word was: "object Button1: TButton" gives name and class,
    // "object TButton" a class without a name.
    if (Peek() == ':') {
      Advance();
      SkipSpace();
      node.ClassPos = Here();
      if (!IsIdentStart(Peek())) Fail(Here(), "expected a class name, found " + Found());
      node.Name = std::move(first);
      node.ClassName = ReadIdent();
    } else {
      node.ClassName = std::move(first);
      node.ClassPos = node.NamePos;
    }

    for (;;) {
      SkipSpace();
      TFormPos at = Here();
      if (AtEnd())
        Fail(at, "missing 'end' of object " + (node.Name.empty() ? node.ClassName : node.Name));
      if (!IsIdentStart(Peek()))
        Fail(at, "expected a property name, 'object' or 'end', found " + Found());
      if (KeywordHere("end")) {
        ReadIdent();
        return;
      }
      if (KeywordHere("object")) {
        node.Children.emplace_back();
        // The child is filled in place. The reference stays good because nothing is added to this
        // node's children until the call returns.
        ParseObject(node.Children.back(), depth + 1);
        continue;
      }
      TFormProperty prop;
      prop.Pos = at;
      prop.Name = ReadDottedName();
      // Tested after the name is read so that the message can contain it.
      if (!node.Children.empty())
        Fail(at, "property '" + prop.Name + "' after a child object; properties come first");
      SkipSpace();
      if (Peek() != '=') Fail(Here(), "expected '=' after '" + prop.Name + "', found " + Found());
      Advance();
      // A value starts on the line of its name.
      while (Peek() == ' ' || Peek() == '\t') Advance();
      prop.Value = ParseValue();
      // A repeated name is not refused here: both entries stay, in the order of the text.
      node.Properties.push_back(std::move(prop));
    }
  }

  TFormValue ParseValue() {
    TFormValue value;
    value.Pos = Here();
    char c = Peek();
    // Comes before the choice by character, so that a missing value is reported at the end of its
    // own line.
    if (AtEnd() || c == '\n' || c == '\r')
      Fail(value.Pos,
           "expected a value, found " + (AtEnd() ? Found() : std::string("the end of the line")));
    if (c == '-' || c == '$' || IsDigit(c)) {
      value.Kind = TFormValueKind::Integer;
      value.Integer = ParseInteger();
    } else if (IsIdentStart(c)) {
      value.Kind = TFormValueKind::Identifier;
      value.Text = ReadIdent();
    } else if (c == '\'' || c == '#') {
      value.Kind = TFormValueKind::String;
      value.Text = ParseString();
    } else if (c == '[') {
      value.Kind = TFormValueKind::Set;
      ParseSet(value);
    } else if (c == '(') {
      value.Kind = TFormValueKind::List;
      ParseList(value);
    } else if (c == '{') {
      value.Kind = TFormValueKind::Binary;
      ParseBinary(value);
    } else {
      Fail(value.Pos, "expected a value, found " + Found());
    }
    return value;
  }

  // -?(digits | $hexdigits), within the range of a 64-bit signed integer.
  std::int64_t ParseInteger() {
    TFormPos at = Here();
    bool negative = Peek() == '-';
    if (negative) Advance();
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    // The negative side reaches one further: 9223372036854775808 is allowed only after a minus
    // sign.
    const std::uint64_t limit = negative ? kMaxPositive + 1 : kMaxPositive;
    const bool hex = Peek() == '$';
    if (hex) Advance();
    const unsigned base = hex ? 16 : 10;
    if (hex ? !IsHexDigit(Peek()) : !IsDigit(Peek()))
      Fail(at, std::string("expected ") + (hex ? "hexadecimal digits" : "a number") + ", found " +
                   Found());
    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    while (hex ? IsHexDigit(Peek()) : IsDigit(Peek())) {
      unsigned digit = static_cast<unsigned>(HexValue(Peek()));
      // Tests before multiplying, so the sum cannot wrap. With 922337203685477580 read and limit
      // 9223372036854775807, a next digit 7 gives the bound 922337203685477580 and fits, while 8
      // gives 922337203685477579 and does not.
      if (magnitude > (limit - digit) / base)
        tooLarge = true;
      else
        magnitude = magnitude * base + digit;
      // Digits are read on after an overflow so that "malformed number" can still be reported
      // first for a word such as 12ab.
      Advance();
    }
    if (IsIdentChar(Peek()) || Peek() == '.') Fail(at, "malformed number");
    if (tooLarge) Fail(at, "number out of range");
    if (!negative) return static_cast<std::int64_t>(magnitude);
    // The magnitude of the lowest value does not fit the signed type, so it cannot be converted
    // and negated like the others.
    if (magnitude == kMaxPositive + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
  }

  // Quoted runs and #NN character codes joined without spaces, and further such
  // strings after a '+' that may stand at the end of a line.
  std::string ParseString() {
    std::string out;
    for (;;) {
      // Runs that touch form one string: 'a'#66'c' gives aBc.
      while (Peek() == '\'' || Peek() == '#') {
        if (Peek() == '\'')
          ReadQuoted(out);
        else
          out += ReadCharCode();
      }
      TState before = Save();
      SkipSpace();
      if (Peek() != '+') {
        // No '+' follows, so the spaces just skipped are given back and the string ends where its
        // last part ended.
        Restore(before);
        return out;
      }
      Advance();
      SkipSpace();
      if (Peek() != '\'' && Peek() != '#')
        Fail(Here(), "expected a string after '+', found " + Found());
    }
  }

  void ReadQuoted(std::string& out) {
    TFormPos open = Here();
    Advance();
    for (;;) {
      // A quoted run cannot cross a line end. The error names the opening quote, since that is
      // where the mistake usually is.
      if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(open, "unterminated string");
      if (Peek() == '\'') {
        Advance();
        // Two quotes in a row stand for one: the first is skipped here and the second added below,
        // so 'it''s' gives it's.
        if (Peek() != '\'') return;
      }
      out += Peek();
      Advance();
    }
  }

  char ReadCharCode() {
    TFormPos at = Here();
    Advance();
    const bool hex = Peek() == '$';
    if (hex) Advance();
    if (hex ? !IsHexDigit(Peek()) : !IsDigit(Peek()))
      Fail(at, "expected a character code after '#', found " + Found());
    unsigned code = 0;
    while (hex ? IsHexDigit(Peek()) : IsDigit(Peek())) {
      code = code * (hex ? 16 : 10) + static_cast<unsigned>(HexValue(Peek()));
      // Checked after each digit, so the code stays small however many digits follow: at most 255
      // * 16 + 15 = 4095 before it is refused.
      if (code > 255) Fail(at, "character code out of range 0..255");
      Advance();
    }
    return static_cast<char>(static_cast<unsigned char>(code));
  }

  void ParseSet(TFormValue& value) {
    Advance();
    SkipSpace();
    // The empty set is handled apart because the loop wants an identifier after every comma, which
    // makes "[a,]" an error.
    if (Peek() == ']') {
      Advance();
      return;
    }
    for (;;) {
      SkipSpace();
      if (!IsIdentStart(Peek())) Fail(Here(), "expected an identifier in a set, found " + Found());
      // Positions and items are added in pairs, so the same index serves both.
      value.ItemPos.push_back(Here());
      value.Items.push_back(ReadIdent());
      SkipSpace();
      if (Peek() == ']') {
        Advance();
        return;
      }
      if (Peek() != ',') Fail(Here(), "expected ',' or ']' in a set, found " + Found());
      Advance();
    }
  }

  void ParseList(TFormValue& value) {
    Advance();
    for (;;) {
      SkipSpace();
      if (Peek() == ')') {
        Advance();
        return;
      }
      if (AtEnd()) Fail(Here(), "missing ')' at the end of the list");
      if (Peek() != '\'' && Peek() != '#')
        Fail(Here(), "expected a string in the list, found " + Found());
      value.ItemPos.push_back(Here());
      // Items are separated by white space, not commas: ('a' 'b') has two items, while ('a' + 'b')
      // has the single item ab.
      value.Items.push_back(ParseString());
    }
  }

  void ParseBinary(TFormValue& value) {
    Advance();
    for (;;) {
      SkipSpace();
      if (Peek() == '}') {
        Advance();
        return;
      }
      if (AtEnd()) Fail(Here(), "missing '}' at the end of the binary data");
      if (!IsHexDigit(Peek()))
        Fail(Here(), "expected a hexadecimal digit in binary data, found " + Found());
      int high = HexValue(Peek());
      Advance();
      // The two digits of a byte must touch, though white space may stand between bytes: "4F 6B"
      // gives 79 and 107, "4 F" is an error.
      if (!IsHexDigit(Peek())) {
        if (AtEnd() || IsSpace(Peek()) || Peek() == '}')
          Fail(Here(), "odd number of hexadecimal digits in binary data");
        Fail(Here(), "expected a hexadecimal digit in binary data, found " + Found());
      }
      value.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + HexValue(Peek())));
      Advance();
    }
  }

  std::string_view text_;
  std::string_view source_;
  std::size_t index_ = 0;
  std::int64_t line_ = 1;
  // Lines and columns count from 1. A column is one char of the text, so a tab counts as one and a
  // character of several bytes as several.
  std::int64_t column_ = 1;
};

}  // namespace

// The parser only views both texts, so they must stay alive until the call returns.
TFormNode ParseForm(std::string_view text, std::string_view sourceName) {
  return TParser(text, sourceName).Parse();
}

}  // namespace Lumo
