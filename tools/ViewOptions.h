#pragma once

// The options that dump and render share: the clock, the keyboard, how long the form
// runs and its client size.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <lumo/DateTime.h>

namespace LumoForm {

// A key that --keys switches on, by its virtual-key code.
struct TKeyOption {
  int VirtualKey = 0;
  bool Down = false;  // held down as well as toggled on ("caps:down")
};

struct TViewOptions {
  std::optional<Lumo::TDateTime> Time;  // --time; the current local time when absent
  std::vector<TKeyOption> Keys;         // --keys
  std::int64_t RunMs = 0;               // --run
  std::optional<int> Width;             // --width: the client width
  std::optional<int> Height;            // --height: the client height
  std::string Output;                   // -o, render only
  std::string File;                     // the one form file
};

// The names of the lock keys that --keys takes, as a list: "caps, num, insert and scroll".
std::string KeyNames();

// The longest --run: a day of the virtual clock, which the status bar's 10 ms timer
// goes through in a few seconds.
constexpr std::int64_t MaxRunMs = 86'400'000;

// Reads the arguments after the command's name. withOutput allows -o / --output. On a
// bad argument, raises TUsageError with a message that names it.
TViewOptions ParseViewOptions(const std::vector<std::string>& args, bool withOutput);

// A command line that cannot be followed.
struct TUsageError {
  std::string Message;
};

// The date and time of --time, YYYY-MM-DDTHH:MM:SS; nothing when text is not one.
std::optional<Lumo::TDateTime> ParseTimeOption(const std::string& text);

// The local time of the machine now, to the millisecond.
Lumo::TDateTime LocalNow();

}  // namespace LumoForm
