/*
 * Checks the parser that turns form text into a tree of TFormNode, without creating any component.
 * Sound texts are parsed directly and the nodes, values and positions are compared; faulty ones go
 * through ParseError, which yields the message to compare. Positions are a line and a column, both
 * counted from 1, and they matter as much as the values because error messages are built from
 * them. The source name passed to ParseForm becomes the prefix of each message.
 */
#include <lumo/FormParser.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <lumo/Exceptions.h>

using namespace Lumo;

namespace {

// Turns a parse into a string that a test can compare. A text that parses gives "no error", so an
// expected fault that goes unnoticed fails the comparison; an exception of another type is not
// caught and fails the test itself.
std::string ParseError(const std::string& text) {
  try {
    ParseForm(text, "TEST");
  } catch (const EReadError& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

TEST(FormParser, BuildsTheTreeWithPositions) {
  const TFormNode form = ParseForm(
      "object Form1: TForm1\n"
      "  Left = 176\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  object Child1: TChild\n"
      "    Visible = False\n"
      "  end\n"
      "  object Child2: TChild\n"
      "  end\n"
      "end\n",
      "F");
  EXPECT_EQ(form.Name, "Form1");
  EXPECT_EQ(form.ClassName, "TForm1");
  EXPECT_EQ(form.Pos, (TFormPos{1, 1}));
  EXPECT_EQ(form.NamePos, (TFormPos{1, 8}));
  // In "object Form1: TForm1" the name starts at column 8 and takes five characters, then come the
  // colon and a space, so the class starts at column 15.
  EXPECT_EQ(form.ClassPos, (TFormPos{1, 15}));
  ASSERT_EQ(form.Properties.size(), 2u);
  EXPECT_EQ(form.Properties[0].Name, "Left");
  EXPECT_EQ(form.Properties[0].Pos, (TFormPos{2, 3}));
  EXPECT_EQ(form.Properties[0].Value.Kind, TFormValueKind::Integer);
  EXPECT_EQ(form.Properties[0].Value.Integer, 176);
  EXPECT_EQ(form.Properties[0].Value.Pos, (TFormPos{2, 10}));
  const TFormValue& style = form.Properties[1].Value;
  // A dotted name stays one string here; splitting it into objects and properties is left to the
  // reader.
  EXPECT_EQ(form.Properties[1].Name, "Font.Style");
  EXPECT_EQ(style.Kind, TFormValueKind::Set);
  EXPECT_EQ(style.Items, (std::vector<std::string>{"fsBold", "fsItalic"}));
  // Items keep their own positions, so a bad set element can be reported at the element instead of
  // at the bracket.
  EXPECT_EQ(style.ItemPos, (std::vector<TFormPos>{{3, 17}, {3, 25}}));
  ASSERT_EQ(form.Children.size(), 2u);
  EXPECT_EQ(form.Children[0].Name, "Child1");
  EXPECT_EQ(form.Children[0].Pos, (TFormPos{4, 3}));
  ASSERT_EQ(form.Children[0].Properties.size(), 1u);
  // The parser knows no property types: False is an identifier like any other, and its meaning is
  // settled when it is applied.
  EXPECT_EQ(form.Children[0].Properties[0].Value.Kind, TFormValueKind::Identifier);
  EXPECT_EQ(form.Children[0].Properties[0].Value.Text, "False");
  EXPECT_EQ(form.Children[1].Name, "Child2");
  EXPECT_TRUE(form.Children[1].Properties.empty());
}

TEST(FormParser, ReadsEveryKindOfValue) {
  const TFormNode form = ParseForm(
      "object A: TA\n"
      "  Tag = -5\n"
      "  Mask = $1F\n"
      "  Least = -9223372036854775808\n"
      "  Caption = 'It''s'#13#10'two lines'\n"
      "  Hint = 'one ' +\n"
      "    'string'#$41#255#$FF#0\n"
      "  Empty = ''\n"
      "  Options = []\n"
      "  Items.Strings = (\n"
      "    'All'\n"
      "    'Sta' + 'tus'\n"
      "    '')\n"
      "  NoItems = ()\n"
      "  Glyph.Data = {\n"
      "    0A0b0C\n"
      "    ff}\n"
      "  NoData = {}\n"
      "end",
      "F");
  const auto& p = form.Properties;
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(p[0].Value.Integer, -5);
  EXPECT_EQ(p[1].Value.Integer, 31);
  // The lowest 64-bit value has no positive counterpart in the type, so the sign must count in the
  // range check. The same digits without the minus are refused as out of range in the error table
  // below.
  EXPECT_EQ(p[2].Value.Integer, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(p[3].Value.Kind, TFormValueKind::String);
  // A doubled quote stands for one quote, and #13#10 written against the quoted parts joins them
  // into one string.
  EXPECT_EQ(p[3].Value.Text, "It's\r\ntwo lines");
  // The explicit length of 14 is needed because the text ends in a zero byte, which would
  // otherwise end the literal early. It is made of the 10 characters of "one string", the letter
  // from $41, two bytes of 255 and the zero.
  EXPECT_EQ(p[4].Value.Text, std::string("one stringA\xFF\xFF\0", 14));  // codes 0..255
  EXPECT_EQ(p[5].Value.Kind, TFormValueKind::String);
  EXPECT_EQ(p[5].Value.Text, "");
  EXPECT_EQ(p[6].Value.Kind, TFormValueKind::Set);
  EXPECT_TRUE(p[6].Value.Items.empty());
  EXPECT_EQ(p[7].Name, "Items.Strings");
  EXPECT_EQ(p[7].Value.Kind, TFormValueKind::List);
  EXPECT_EQ(p[7].Value.Items, (std::vector<std::string>{"All", "Status", ""}));
  // An item joined with '+' is a single item, placed where its first part starts.
  EXPECT_EQ(p[7].Value.ItemPos[1], (TFormPos{12, 5}));
  EXPECT_TRUE(p[8].Value.Items.empty());
  EXPECT_EQ(p[9].Value.Kind, TFormValueKind::Binary);
  // Hexadecimal digits may be of either case, and line breaks may stand between bytes.
  EXPECT_EQ(p[9].Value.Bytes, (std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C, 0xFF}));
  EXPECT_EQ(p[10].Value.Kind, TFormValueKind::Binary);
  EXPECT_TRUE(p[10].Value.Bytes.empty());
}

TEST(FormParser, AcceptsUnnamedObjectsKeywordPropertiesAndCrLf) {
  // Keywords match in any case. Before an '=' the words End and Object are property names, so the
  // parser has to look at what follows the word before it closes a block or opens a child.
  const TFormNode form = ParseForm("OBJECT TA\r\n  End = 1\r\n  Object = x\r\nEnd\r\n", "F");
  EXPECT_EQ(form.Name, "");
  EXPECT_EQ(form.ClassName, "TA");
  ASSERT_EQ(form.Properties.size(), 2u);
  EXPECT_EQ(form.Properties[0].Name, "End");
  EXPECT_EQ(form.Properties[1].Name, "Object");
  EXPECT_EQ(form.Properties[1].Pos, (TFormPos{3, 3}));
}

// A place reaches as far as a text does: 2³¹ lines, or a line of 2³¹ bytes, do not wrap
// round to a negative place (a text that long is too large to hold in a test).
static_assert(std::numeric_limits<decltype(TFormPos::Line)>::max() >= PTRDIFF_MAX &&
              std::numeric_limits<decltype(TFormPos::Column)>::max() >= PTRDIFF_MAX);

TEST(FormParser, CountsLinesEndedByLfCrLfOrALoneCr) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string e = end;
    const std::string text = "object A: TA" + e + "  Left = 1" + e + "  @" + e + "end" + e;
    EXPECT_EQ(ParseError(text), "TEST:3:3: expected a property name, 'object' or 'end', found '@'")
        << "line end " << testing::PrintToString(e);
  }
}

TEST(FormParser, ReportsEachErrorAtItsToken) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string head = "object A: TA\n";
  // Some rows fix rules that are easy to break. A value has to start on the line of its '=', so
  // "Left =" is reported at the line end and the next line's 'end' is not taken as an identifier;
  // after '+' a string may go on to the next line. A space before #13 ends the string. The two
  // digits of a byte must stand together: in "AB", "C", "D" on three lines the digit count is
  // even, yet the lone C is an error. Control characters are shown as codes, such as #10.
  const Case cases[] = {
      {"", "TEST:1:1: expected 'object', found the end of the text"},
      {"  thing A: TA\nend", "TEST:1:3: expected 'object', found 'thing'"},
      {"object : TA\nend", "TEST:1:8: expected a component name, found ':'"},
      {"object A:", "TEST:1:10: expected a class name, found the end of the text"},
      {head + "  Left = 1\n", "TEST:3:1: missing 'end' of object A"},
      {head + "  object B: TB\n    Left = 1\n", "TEST:4:1: missing 'end' of object B"},
      {head + "end\nend\n", "TEST:3:1: text after the final 'end'"},
      {head + "  Left 1\nend", "TEST:2:8: expected '=' after 'Left', found '1'"},
      {head + "  Left =\nend", "TEST:2:9: expected a value, found the end of the line"},
      {head + "  Left = ;\nend", "TEST:2:10: expected a value, found ';'"},
      {head + "  @\nend", "TEST:2:3: expected a property name, 'object' or 'end', found '@'"},
      {head + "  Font. = 1\nend", "TEST:2:8: expected a name after '.', found ' '"},
      {head + "  object B: TB\n  end\n  Left = 1\nend",
       "TEST:4:3: property 'Left' after a child object; properties come first"},
      {head + "  Left = 99999999999999999999\nend", "TEST:2:10: number out of range"},
      {head + "  Left = 9223372036854775808\nend", "TEST:2:10: number out of range"},
      {head + "  Left = 12ab\nend", "TEST:2:10: malformed number"},
      {head + "  Left = 1.5\nend", "TEST:2:10: malformed number"},
      {head + "  Left = -x\nend", "TEST:2:10: expected a number, found 'x'"},
      {head + "  Left = $\nend", "TEST:2:10: expected hexadecimal digits, found #10"},
      {head + "  Caption = 'abc\nend", "TEST:2:13: unterminated string"},
      {head + "  Caption = 'ab' #13\nend",
       "TEST:2:18: expected a property name, 'object' or 'end', found '#'"},
      {head + "  Caption = 'a'#300\nend", "TEST:2:16: character code out of range 0..255"},
      {head + "  Caption = #x\nend", "TEST:2:13: expected a character code after '#', found 'x'"},
      {head + "  Caption = 'a' +\nend", "TEST:3:1: expected a string after '+', found 'end'"},
      {head + "  Options = [foBold,]\nend",
       "TEST:2:21: expected an identifier in a set, found ']'"},
      {head + "  Options = [foBold foItalic]\nend",
       "TEST:2:21: expected ',' or ']' in a set, found 'foItalic'"},
      {head + "  Options = [1]\nend", "TEST:2:14: expected an identifier in a set, found '1'"},
      {head + "  Options = [foBold",
       "TEST:2:20: expected ',' or ']' in a set, found the end of the text"},
      {head + "  Lines = (\n    1)\nend", "TEST:3:5: expected a string in the list, found '1'"},
      {head + "  Lines = (\n    'a'\n", "TEST:4:1: missing ')' at the end of the list"},
      {head + "  Data = {ABC}\nend", "TEST:2:14: odd number of hexadecimal digits in binary data"},
      {head + "  Data = {AB\n  C\n  D}\nend",
       "TEST:3:4: odd number of hexadecimal digits in binary data"},
      {head + "  Data = {AG}\nend",
       "TEST:2:12: expected a hexadecimal digit in binary data, found 'G'"},
      {head + "  Data = {AB", "TEST:2:13: missing '}' at the end of the binary data"},
      {head + "  Data = {\x01}\nend",
       "TEST:2:11: expected a hexadecimal digit in binary data, found #1"},
  };
  // The text is printed on failure because the rows have no names of their own.
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
}

TEST(FormParser, RefusesObjectsNestedTooDeeply) {
  std::string text;
  for (int i = 0; i <= MaxFormDepth; ++i) text += "object A" + std::to_string(i) + ": TA\n";
  for (int i = 0; i <= MaxFormDepth; ++i) text += "end\n";
  EXPECT_EQ(ParseError(text),
            "TEST:" + std::to_string(MaxFormDepth + 1) + ":1: objects nested more than 256 deep");

  std::string deepest;
  // Exactly the limit must still parse. The objects share one name on purpose: repeated names are
  // no concern of the parser, and the reader refuses them.
  for (int i = 0; i < MaxFormDepth; ++i) deepest += "object A: TA\n";
  for (int i = 0; i < MaxFormDepth; ++i) deepest += "end\n";
  EXPECT_NO_THROW(ParseForm(deepest, "TEST"));
}
