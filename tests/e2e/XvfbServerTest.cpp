// The X displays the tests' servers take: the range LUMO_TEST_DISPLAYS sets, :90 to :189
// without it, and a clear error for a value that is no range.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "XvfbServer.h"

using LumoE2E::ParseDisplayRange;
using LumoE2E::TDisplayRange;
using LumoE2E::TXvfbServer;

namespace {

// Sets LUMO_TEST_DISPLAYS for the object's life and puts back what the program had.
class TDisplaysVariable {
 public:
  explicit TDisplaysVariable(const std::string& value) {
    if (const char* old = getenv(kName)) old_ = old;
    setenv(kName, value.c_str(), 1);
  }
  ~TDisplaysVariable() {
    if (old_)
      setenv(kName, old_->c_str(), 1);
    else
      unsetenv(kName);
  }
  TDisplaysVariable(const TDisplaysVariable&) = delete;
  TDisplaysVariable& operator=(const TDisplaysVariable&) = delete;

 private:
  static constexpr const char* kName = "LUMO_TEST_DISPLAYS";
  std::optional<std::string> old_;
};

int Number(const TXvfbServer& server) {
  return std::stoi(server.Name().substr(1));
}

}  // namespace

TEST(DisplayRange, ReadsFirstToLastAndRefusesAnythingElse) {
  EXPECT_EQ(ParseDisplayRange(nullptr), (TDisplayRange{90, 189}));
  EXPECT_EQ(ParseDisplayRange(""), (TDisplayRange{90, 189}));
  EXPECT_EQ(ParseDisplayRange("300-399"), (TDisplayRange{300, 399}));
  EXPECT_EQ(ParseDisplayRange("7-7"), (TDisplayRange{7, 7}));
  for (const char* bad : {"90", "90-", "-189", "a-b", "189-90", "90-189 ", " 90-189", "90..189",
                          "+90-189", "90-+189", "90-189-200", "99999999999-99999999999"}) {
    try {
      ParseDisplayRange(bad);
      ADD_FAILURE() << "\"" << bad << "\" was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "LUMO_TEST_DISPLAYS is \"" + std::string(bad) +
                                           "\": it takes the X displays the tests may use as "
                                           "FIRST-LAST, such as 90-189");
    }
  }
}

// Displays far above the default range, which the other tests of the suite leave alone.
TEST(XvfbServer, TakesAFreeDisplayOfTheRangeTheVariableSetsAndNoOther) {
  std::optional<TXvfbServer> first;
  {
    TDisplaysVariable displays("420-429");
    first.emplace();
  }
  const int taken = Number(*first);
  EXPECT_GE(taken, 420);
  EXPECT_LE(taken, 429);
  EXPECT_NE(first->Connection(), nullptr);

  // A range of the one display the first server holds has none free.
  const std::string only = std::to_string(taken);
  TDisplaysVariable displays(only + "-" + only);
  try {
    TXvfbServer second;
    ADD_FAILURE() << "a second server started on " << second.Name();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot start Xvfb on any display :" + only + "..:" + only + " (LUMO_TEST_DISPLAYS)");
  }

  // A value that is no range fails the server's start with the parser's message.
  TDisplaysVariable typo("420..429");
  EXPECT_THROW(TXvfbServer(), std::runtime_error);
}
