/*
 * Turns the arguments of dump and render into one TViewOptions. ParseViewOptions walks the list
 * once and hands each value to the parser for its kind. The number and time parsers answer with an
 * empty optional and leave the message to their caller, while ParseKeys throws by itself because
 * it knows which item of the list is wrong. Anything wrong on the command line thus reaches the
 * command as a TUsageError. No state is kept between calls.
 */
#include "ViewOptions.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <string_view>

#include <lumo/Exceptions.h>
#include <lumo/LockKeys.h>

namespace LumoForm {

namespace {

// A whole decimal number within min..max, and nothing else.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text such as "12px". A minus sign is read, so "-5" parses and is
  // then refused by a min of 0; a plus sign or an empty text is not a number here.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

std::vector<TKeyOption> ParseKeys(const std::string& list) {
  std::vector<TKeyOption> keys;
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    // Without a comma the item is all that is left and rest becomes empty, which ends the loop. An
    // empty list gives no keys and a trailing comma is harmless, but "caps,,num" yields an empty
    // item that is looked up like a name.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    TKeyOption key;
    const std::size_t colon = item.find(':');
    if (colon != std::string_view::npos) {
      if (item.substr(colon + 1) != "down")
        throw TUsageError{"--keys: '" + std::string(item) +
                          "': only ':down' may follow a key's name"};
      key.Down = true;
      item = item.substr(0, colon);
    }
    for (const Lumo::TLockKeyInfo& info : Lumo::kLockKeys)
      if (item == info.ToolName) key.VirtualKey = info.VirtualKey;
    // 0 is the initial value of VirtualKey and stands for "not found", so no entry of the key
    // table may use 0 as its code.
    if (key.VirtualKey == 0)
      throw TUsageError{"--keys: unknown key '" + std::string(item) + "'; the keys are " +
                        KeyNames()};
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

std::string KeyNames() {
  std::string names;
  for (std::size_t i = 0; i < Lumo::kLockKeys.size(); ++i) {
    // The last name is joined with " and ", the ones before it with commas: with four names, i of
    // 1 and 2 add ", " and i of 3 adds " and ".
    if (i > 0) names += i + 1 == Lumo::kLockKeys.size() ? " and " : ", ";
    names += Lumo::kLockKeys[i].ToolName;
  }
  return names;
}

std::optional<Lumo::TDateTime> ParseTimeOption(const std::string& text) {
  // YYYY-MM-DDTHH:MM:SS: digits at fixed places, separators between them.
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  // Equal lengths keep every index below within text.
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  const auto field = [&](std::size_t at, std::size_t length) {
    // The shape test has left only digits in these places, four at most, so stoi can neither fail
    // nor overflow.
    return std::stoi(text.substr(at, length));
  };
  try {
    return Lumo::ComposeDateTime(Lumo::EncodeDate(field(0, 4), field(5, 2), field(8, 2)),
                                 Lumo::EncodeTime(field(11, 2), field(14, 2), field(17, 2), 0));
  } catch (const Lumo::EConvertError&) {
    return std::nullopt;  // a date or a time that does not exist
  }
}

Lumo::TDateTime LocalNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // Taken from the same clock reading as the seconds, so the two cannot straddle a tick. The
  // remainder is negative for a time before 1970 and is then passed on as 0.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  return Lumo::ComposeDateTime(
      Lumo::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
      Lumo::EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                       static_cast<int>(ms < 0 ? 0 : ms)));
}

TViewOptions ParseViewOptions(const std::vector<std::string>& args, bool withOutput) {
  TViewOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-" or an empty argument counts as the file name.
    if (arg.size() < 2 || arg[0] != '-') {
      if (haveFile) throw TUsageError{"more than one form file: '" + arg + "'"};
      options.File = arg;
      haveFile = true;
      continue;
    }
    // --name=value or --name value.
    std::string value;
    bool inlineValue = false;
    // Only the long options split at "=", and at the first one, so a value may contain more of
    // them. "-o=x.png" stays whole and is refused as unknown.
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      inlineValue = true;
    }
    // Without withOutput, -o and --output are as unknown as any misspelt name.
    const bool known = arg == "--time" || arg == "--keys" || arg == "--run" || arg == "--width" ||
                       arg == "--height" || (withOutput && (arg == "-o" || arg == "--output"));
    if (!known) throw TUsageError{"unknown option '" + arg + "'"};
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw TUsageError{"option '" + arg + "' needs a value"};
      // The next argument is the value even when it starts with a dash: "--width -5" is reported
      // as a bad size, not as an unknown option.
      value = args[++i];
    }

    if (arg == "--time") {
      options.Time = ParseTimeOption(value);
      if (!options.Time)
        throw TUsageError{"--time: '" + value + "' is not a date and time YYYY-MM-DDTHH:MM:SS"};
    } else if (arg == "--keys") {
      // A second --keys replaces the first list and does not add to it.
      options.Keys = ParseKeys(value);
    } else if (arg == "--run") {
      const auto ms = ParseNumber(value, 0, MaxRunMs);
      if (!ms)
        throw TUsageError{"--run: '" + value + "' is not a number of milliseconds 0.." +
                          std::to_string(MaxRunMs)};
      options.RunMs = *ms;
    } else if (arg == "--width" || arg == "--height") {
      const auto size = ParseNumber(value, 0, 32767);
      if (!size) throw TUsageError{arg + ": '" + value + "' is not a size in pixels 0..32767"};
      (arg == "--width" ? options.Width : options.Height) = static_cast<int>(*size);
    } else {
      // Only -o and --output get this far, since the other known names have branches above.
      // "--output=" is what an empty value looks like here.
      if (value.empty()) throw TUsageError{"option '" + arg + "' needs a file name"};
      options.Output = value;
    }
  }
  if (!haveFile) throw TUsageError{"no form file given"};
  if (withOutput && options.Output.empty()) throw TUsageError{"no output file given (-o OUT.png)"};
  return options;
}

}  // namespace LumoForm
