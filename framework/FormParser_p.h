#pragma once

// Not API: the scanner of stored forms that the parser and the reader share.
//
// A stored form is a sequence of lines, each an object's header, a property or an `end`.
// The scanner hands them out one at a time and checks the syntax as it goes, so that the
// reader makes each component as its block begins and sets each property as its line is
// read, with no tree in between; ParseForm builds its tree from the same lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lumo/FormParser.h>

namespace Lumo {

// What a line of a stored form does.
enum class TFormLineKind {
  Object,    // `object Name: TClass` opens a block
  Property,  // `Name = value` sets a property of the block
  End,       // `end` closes the block
};

// One line of a stored form. Its names are views into the form's text (or tree) and stay
// valid as long as it does; Value is valid until the next line is read.
struct TFormLine {
  TFormLineKind Kind = TFormLineKind::End;
  TFormPos Pos;  // the line's first word
  // Object: the component's name, empty when unnamed. Property: the full dotted name.
  std::string_view Name;
  // Object: the class name, and where each name starts.
  std::string_view ClassName;
  TFormPos NamePos;
  TFormPos ClassPos;
  // Property: the value after the `=`.
  const TFormValue* Value = nullptr;

  // Makes this the line of each kind, with what that kind has and nothing else.
  void SetObject(TFormPos pos, std::string_view name, std::string_view className, TFormPos namePos,
                 TFormPos classPos) {
    Set(TFormLineKind::Object, pos, name, nullptr);
    ClassName = className;
    NamePos = namePos;
    ClassPos = classPos;
  }
  void SetProperty(TFormPos pos, std::string_view name, const TFormValue& value) {
    Set(TFormLineKind::Property, pos, name, &value);
  }
  void SetEnd(TFormPos pos) { Set(TFormLineKind::End, pos, {}, nullptr); }

 private:
  void Set(TFormLineKind kind, TFormPos pos, std::string_view name, const TFormValue* value) {
    Kind = kind;
    Pos = pos;
    Name = name;
    ClassName = {};
    NamePos = ClassPos = {};
    Value = value;
  }
};

// The lines of one stored form in order of the text, from the root's `object` line to
// its `end`. Every `object` line has its `end`, and properties come before the blocks
// inside their block.
class TFormLines {
 public:
  virtual ~TFormLines() = default;
  // Reads the next line; there is none after the root's `end`.
  virtual const TFormLine& Next() = 0;
};

// The lines of a form's text. Next raises EReadError "NAME:LINE:COLUMN: message" (NAME is
// sourceName) at a fault of syntax, a malformed value, a missing `end` and text after the
// root's `end`, which it looks for as it reads that `end`. Positions are counted only
// where lines break, so that reading costs no more for them.
class TFormScanner final : public TFormLines {
 public:
  TFormScanner(std::string_view text, std::string_view sourceName)
      : text_(text), source_(sourceName) {}

  const TFormLine& Next() override;

 private:
  // A block that is open: what a missing `end` names, and whether a block inside it has
  // begun, after which no property may follow.
  struct TOpenBlock {
    std::string_view Label;
    bool HasChildren = false;
  };
  // Where the scanner stands, for looking ahead.
  struct TState {
    std::size_t At;
    std::int64_t Line;
    std::size_t LineStart;
  };

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  TFormPos Here() const { return {line_, static_cast<std::int64_t>(at_ - lineStart_) + 1}; }
  TState Save() const { return {at_, line_, lineStart_}; }
  void Restore(const TState& s) {
    at_ = s.At;
    line_ = s.Line;
    lineStart_ = s.LineStart;
  }

  [[noreturn]] void Fail(TFormPos pos, std::string_view message) const;
  std::string Found() const;

  void SkipSpace();
  std::string_view ReadIdent();
  bool IsKeyword(std::string_view word, std::string_view keyword) const;

  const TFormLine& ReadObject(TFormPos at);
  const TFormLine& ReadProperty(TFormPos at, std::size_t start);
  const TFormLine& ReadEnd(TFormPos at);

  void ReadValue();
  std::int64_t ReadInteger();
  void ReadString(std::string& out);
  void ReadQuoted(std::string& out);
  char ReadCharCode();
  void ReadSet();
  void ReadList();
  void ReadBinary();

  std::string_view text_;
  std::string_view source_;
  std::size_t at_ = 0;         // the next character
  std::int64_t line_ = 1;      // its line, from 1
  std::size_t lineStart_ = 0;  // where that line starts
  bool started_ = false;
  std::vector<TOpenBlock> open_;
  TFormLine current_;
  TFormValue value_;  // the value of the current property, reused from line to line
};

}  // namespace Lumo
