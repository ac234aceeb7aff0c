// lumo-form: checks, formats, dumps and renders the stored forms of the Lumo library.

#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CheckCommand.h"
#include "DumpCommand.h"
#include "FormFile.h"
#include "FormatCommand.h"
#include "ViewOptions.h"
#ifdef LUMO_FORM_WITH_QT
#include "RenderCommand.h"
#endif

namespace {

constexpr const char* kSynopsis =
    "usage: lumo-form check FILE...\n"
    "       lumo-form format [--check] FILE\n"
    "       lumo-form dump [OPTIONS] FILE\n"
    "       lumo-form render [OPTIONS] FILE -o OUT.png\n";

// The help, up to the names of the lock keys, which come from their table.
constexpr const char* kDetails =
    "\n"
    "  check    reports every error of each form as FILE:LINE:COLUMN: message\n"
    "  format   prints the form as the writer stores it; --check prints nothing and\n"
    "           fails when the file differs\n"
    "  dump     prints each component: PATH CLASS LEFT TOP WIDTH HEIGHT VISIBLE CAPTION\n"
    "  render   paints the form through the Qt widgetset into a PNG file\n"
    "\n"
    "options of dump and render:\n"
    "  --time YYYY-MM-DDTHH:MM:SS  the clock (default: now, local time)\n"
    "  --keys LIST                 keys toggled on, comma-separated (KEY:down holds the\n"
    "                              key down as well): ";

// After the names of the keys.
constexpr const char* kDetailsAfterKeys =
    "\n"
    "  --run MS                    milliseconds the clock runs on, timers ticking (default 0)\n"
    "  --width W, --height H       the client size (default: the stored one)\n"
    "\n"
    "option of every command:\n"
    "  --max-size BYTES            the largest form file read, with K, M or G for\n"
    "                              KiB, MiB or GiB (default 64M)\n"
    "\n"
    "Exit status: 0 on success, 1 when a form fails or differs, 2 for a bad command line.\n";

// Returns the exit status of a bad command line, so that a caller can report and leave in one
// statement: return UsageError(...). Everything goes to the error stream, which leaves the
// standard output empty for a script that reads it.
int UsageError(const std::string& message) {
  std::cerr << "lumo-form: " << message << '\n'
            << kSynopsis << "Run 'lumo-form --help' for the commands and their options.\n";
  return 2;
}

// A number of bytes, whole, with an optional K, M or G for KiB, MiB or GiB.
std::optional<std::uint64_t> ParseByteCount(std::string_view text) {
  std::uint64_t value = 0;
  // from_chars stops at the first character that is not a digit and leaves end there, so "64M"
  // gives 64 with "M" as the suffix. For an unsigned type it takes no sign and no leading space,
  // and a number past 64 bits comes back as an error in ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  const std::string_view suffix(end, static_cast<std::size_t>(text.data() + text.size() - end));
  int shift = 0;
  if (suffix == "K")
    shift = 10;
  else if (suffix == "M")
    shift = 20;
  else if (suffix == "G")
    shift = 30;
  else if (!suffix.empty())
    return std::nullopt;
  // Tested before the shift, which would drop the high bits without a sign. With G the shift is
  // 30, so the largest number accepted is 2^34 - 1; 17179869184G is refused instead of becoming 0.
  if (value > (UINT64_MAX >> shift)) return std::nullopt;
  return value << shift;
}

// Returns the exit status for main. The size limit is set first, then help is answered, then the
// form classes are registered, and only then does a command run.
int Run(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("no command given");
  const std::string& command = args[0];
  // --max-size is taken out first: every command reads form files.
  std::vector<std::string> rest;
  // Starts after the command's name and lets --max-size stand anywhere among the other arguments:
  // "dump --max-size 1M a.form" leaves just "a.form" in rest. When the option is repeated, the
  // limit is set again each time, in order.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string value;
    if (args[i].starts_with("--max-size=")) {
      value = args[i].substr(11);
    } else if (args[i] == "--max-size") {
      if (i + 1 >= args.size()) return UsageError(command + ": option '--max-size' needs a value");
      // Steps i past the value so that the loop does not also take it for a file name.
      value = args[++i];
    } else {
      rest.push_back(args[i]);
      continue;
    }
    const std::optional<std::uint64_t> bytes = ParseByteCount(value);
    if (!bytes)
      return UsageError(command + ": --max-size: '" + value +
                        "' is not a number of bytes (with K, M or G)");
    LumoForm::SetMaxFormBytes(*bytes);
  }
  // Reached after the loop above, so a malformed --max-size is reported even when help was asked
  // for.
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kSynopsis << kDetails << LumoForm::KeyNames() << kDetailsAfterKeys;
    return 0;
  }
  LumoForm::RegisterFormClasses();

  if (command == "check") {
    // Looks through all arguments before any form is read, so a mistyped option stops the whole
    // run. A lone "-" is taken as a file name, not as an option.
    for (const std::string& arg : rest)
      if (arg.size() > 1 && arg[0] == '-') return UsageError("unknown option '" + arg + "'");
    if (rest.empty()) return UsageError("check needs at least one form file");
    return LumoForm::CheckForms(rest, std::cerr);
  }
  if (command == "format") {
    bool check = false;
    std::vector<std::string> files;
    // --check may come before or after the file. The files are collected first and counted
    // afterwards, so none and two give the same message.
    for (const std::string& arg : rest) {
      if (arg == "--check")
        check = true;
      else if (arg.size() > 1 && arg[0] == '-')
        return UsageError("unknown option '" + arg + "'");
      else
        files.push_back(arg);
    }
    if (files.size() != 1) return UsageError("format takes one form file");
    return LumoForm::FormatFormFile(files[0], check, std::cout, std::cerr);
  }
  if (command == "dump" || command == "render") {
#ifndef LUMO_FORM_WITH_QT
    // Answered before the options are parsed, so a build without Qt gives this reason whatever
    // follows the command, and not a complaint about an option.
    if (command == "render") {
      std::cerr << "lumo-form: render is not available: this lumo-form was built without the "
                   "Qt widgetset\n";
      return 2;
    }
#endif
    LumoForm::TViewOptions options;
    // TUsageError does not derive from std::exception, so the handler in main would not catch it;
    // it has to be turned into a usage error here.
    try {
      options = LumoForm::ParseViewOptions(rest, command == "render");
    } catch (const LumoForm::TUsageError& e) {
      return UsageError(command + ": " + e.Message);
    }
    if (command == "dump") return LumoForm::DumpForm(options, std::cout, std::cerr);
#ifdef LUMO_FORM_WITH_QT
    return LumoForm::RenderForm(options, std::cerr);
#endif
  }
  return UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    // Output may sit in the buffer until now, so a full disk can first show at this flush. The
    // stream is tested after it, and a failure replaces the command's own status with 1.
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "lumo-form: cannot write to the standard output\n";
      return 1;
    }
    return status;
  } catch (const std::exception& e) {
    // An exception that leaves a command ends as a message and status 1, the status of a failed
    // form, and not as an abort.
    std::cerr << "lumo-form: " << e.what() << '\n';
    return 1;
  }
}
