/*
 * Checks the conversions between integers and text. Accepted and rejected entries stand in tables,
 * and the rejected ones must raise EConvertError with the whole entry quoted in the message.
 */
#include <lumo/SysUtils.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <lumo/Exceptions.h>

namespace {

using Lumo::EConvertError;
using Lumo::IntToStr;
using Lumo::StrToInt;

TEST(IntToStr, WritesDecimalWithALeadingMinus) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(27), "27");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(-32768), "-32768");
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
  // The lowest value has no positive counterpart in 64 bits, so simply negating it before writing
  // the digits would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(StrToInt, ReadsDecimalAndHexadecimal) {
  struct Case {
    const char* Text;
    std::int32_t Expected;
  };
  // Decimal entries must fit the signed 32-bit range, but hexadecimal ones may fill all 32 bits
  // and are read as a bit pattern: $FFFFFFFF is -1. A minus then negates with wrap-around, so
  // -$FFFFFFFF is 1 and -$80000000 stays the minimum.
  const Case cases[] = {
      {"12", 12},
      {" 12", 12},
      {"   -12", -12},
      {"$20", 32},
      {"-1", -1},
      {"+7", 7},
      {"0", 0},
      {"-0", 0},
      {"65536", 65536},
      {"65535", 65535},
      {"000000000000042", 42},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"$ff", 255},
      {"$Ff", 255},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", std::numeric_limits<std::int32_t>::min()},
      {"$FFFFFFFF", -1},
      {"$0000000001", 1},
      {"-$10", -16},
      {"+$10", 16},
      {"-$FFFFFFFF", 1},
      {"-$80000000", std::numeric_limits<std::int32_t>::min()},
      {" $a", 10},
  };
  for (const Case& c : cases) {
    // Caught inside the loop so that one rejected entry does not hide the remaining cases.
    try {
      EXPECT_EQ(StrToInt(c.Text), c.Expected) << '"' << c.Text << '"';
    } catch (const EConvertError& e) {
      ADD_FAILURE() << '"' << c.Text << "\" was rejected: " << e.Message();
    }
  }
}

TEST(StrToInt, RejectsEverythingElseNamingTheText) {
  // Leading blanks are allowed, but not a tab, trailing blanks or a blank after the sign. The
  // elements are std::string because one entry contains a zero character, which would end a plain
  // C string early.
  const std::string cases[] = {
      "",
      " ",
      "12 ",
      "abc",
      "1e3",
      "2147483648",
      "-2147483649",
      "99999999999",
      "$100000000",
      "$",
      "-",
      "+",
      "- 1",
      "+-1",
      "--1",
      "$-1",
      "$ 1",
      "$g",
      "0x10",
      "12a",
      "1,000",
      "1.0",
      "\t12",
      "12\n",
      "$FFFFFFFFF",
      std::string("1\0", 2),
      "\xC3\xA9",
      "4294967296",
      "-$100000000",
  };
  for (const std::string& text : cases) {
    try {
      StrToInt(text);
      ADD_FAILURE() << '"' << text << "\" was accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
  }
}

TEST(StrToInt, TheMessageQuotesTheEntryAsTyped) {
  try {
    StrToInt("abc");
    FAIL() << "abc was accepted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    EXPECT_STREQ(e.ClassName(), "EConvertError");
  }
  try {
    StrToInt("");
    FAIL() << "the empty text was accepted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'' is not a valid integer value");
  }
}

}  // namespace
