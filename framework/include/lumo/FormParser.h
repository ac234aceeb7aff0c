#pragma once

#include <lumo/Standard.h>

// The text of a stored form, parsed into a tree that keeps the position of every
// token. The writer prints one; tools check forms through it. The reader reads a text in
// one pass without building it (and reads a tree given to it the same way).
//
//   object Form1: TForm1
//     Caption = 'It''s'#13#10'two lines'
//     Font.Style = [fsBold]
//     object Child1: TChild
//       Visible = False
//     end
//   end

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumo {

// A place in a form's text; Line and Column count from 1 (columns in bytes). Zero for
// nodes that were not read from a text. As wide as a text's length, so that no place
// in any text overflows.
struct TFormPos {
  // The line and the column, each from 1; 0 when not read from a text.
  std::int64_t Line = 0;
  std::int64_t Column = 0;
  // Equal when both line and column are.
  friend bool operator==(const TFormPos&, const TFormPos&) = default;
};

// The kinds of value a property line holds, with how each is written.
enum class TFormValueKind {
  Integer,     // 176, -5, $1F
  Identifier,  // clBtnFace, True, cmdColorClick, MainMenu1
  String,      // 'It''s'#13#10'two lines'
  Set,         // [fsBold, fsItalic]
  List,        // ( 'All' 'Status' )
  Binary,      // { 0A0B0C }
};

// A property's value as the text gives it, before any class gives it a meaning.
struct TFormValue {
  // The kind of value, which says which of the fields below holds it; Integer by default.
  TFormValueKind Kind = TFormValueKind::Integer;
  TFormPos Pos;  // the value's first character
  // An Integer's value.
  std::int64_t Integer = 0;
  std::string Text;                 // Identifier and String
  std::vector<std::string> Items;   // Set: the element identifiers; List: the strings
  std::vector<TFormPos> ItemPos;    // where each of Items starts
  std::vector<std::uint8_t> Bytes;  // Binary
};

// One `Name = value` line; Name is the full dotted name (`TimePanel.Font.Height`).
struct TFormProperty {
  // The full dotted name.
  std::string Name;
  TFormPos Pos;  // the name's first character
  // The value after the `=`.
  TFormValue Value;
};

// One `object Name: TClass` block. Name is empty for an unnamed component, written
// `object TClass`.
struct TFormNode {
  // The component's name (empty when unnamed) and its class's name.
  std::string Name;
  std::string ClassName;
  TFormPos Pos;       // the `object` keyword
  TFormPos NamePos;   // the component name (the class name when unnamed)
  TFormPos ClassPos;  // the class name
  // The property lines and the nested objects, in the order of the text.
  std::vector<TFormProperty> Properties;
  std::vector<TFormNode> Children;
};

// Objects nested deeper than this are refused, which keeps the recursive reader and
// writer well inside the stack on any input.
constexpr int MaxFormDepth = 256;

// Parses the text of one stored form. Raises EReadError "NAME:LINE:COLUMN: message"
// (NAME is sourceName) for bad syntax, a malformed value, a missing `end` or text after
// the last `end`.
TFormNode ParseForm(std::string_view text, std::string_view sourceName);

// "NAME:LINE:COLUMN: message", the form of every error about a stored form.
std::string FormErrorText(std::string_view sourceName, TFormPos pos, std::string_view message);
// Raises EReadError with FormErrorText.
[[noreturn]] void RaiseFormError(std::string_view sourceName, TFormPos pos,
                                 std::string_view message);

}  // namespace Lumo
