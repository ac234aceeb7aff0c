// lumo-form: checks, formats, dumps and renders the stored forms of the Lumo library.

#include <exception>
#include <iostream>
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
    "  --keys LIST                 keys toggled on, comma-separated: caps, num, scroll,\n"
    "                              insert; KEY:down holds the key down as well\n"
    "  --run MS                    milliseconds the clock runs on, timers ticking (default 0)\n"
    "  --width W, --height H       the client size (default: the stored one)\n"
    "\n"
    "Exit status: 0 on success, 1 when a form fails or differs, 2 for a bad command line.\n";

int UsageError(const std::string& message) {
  std::cerr << "lumo-form: " << message << '\n'
            << kSynopsis << "Run 'lumo-form --help' for the commands and their options.\n";
  return 2;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("no command given");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kSynopsis << kDetails;
    return 0;
  }
  LumoForm::RegisterFormClasses();

  if (command == "check") {
    for (const std::string& arg : rest)
      if (arg.size() > 1 && arg[0] == '-') return UsageError("unknown option '" + arg + "'");
    if (rest.empty()) return UsageError("check needs at least one form file");
    return LumoForm::CheckForms(rest, std::cerr);
  }
  if (command == "format") {
    bool check = false;
    std::vector<std::string> files;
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
    if (command == "render") {
      std::cerr << "lumo-form: render is not available: this lumo-form was built without the "
                   "Qt widgetset\n";
      return 2;
    }
#endif
    LumoForm::TViewOptions options;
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
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "lumo-form: cannot write to the standard output\n";
      return 1;
    }
    return status;
  } catch (const std::exception& e) {
    std::cerr << "lumo-form: " << e.what() << '\n';
    return 1;
  }
}
