#include <lumo/Application.h>

#include <cxxabi.h>
#include <locale.h>
#include <wctype.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include <lumo/Exceptions.h>
#include <lumo/Resources.h>
#include <lumo/Widgetset.h>

namespace Lumo {

TApplication* Application = nullptr;

namespace {

// The executable's path, or empty where the system does not say.
std::string ExePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string ModuleName() {
  const std::string path = ExePath();
  return path.empty() ? std::string("(unknown module)")
                      : std::filesystem::path(path).filename().string();
}

std::string Demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(name);
}

std::string WithFullStop(std::string message) {
  if (message.empty() || message.back() != '.') message += '.';
  return message;
}

// The length of the UTF-8 sequence at the start of text and the character it encodes;
// 0 when it is no well-formed sequence.
std::size_t DecodeUtf8(std::string_view text, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = c << 6 | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode's end.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return 0;
  return length;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  const std::size_t length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[length] | (c >> (6 * (length - 1))));
  for (std::size_t i = length - 1; i-- > 0;)
    out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

// Unicode's lower case of c, whatever locale the program runs in; ASCII only where the
// system has no UTF-8 locale.
char32_t UnicodeLower(char32_t c) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 != locale_t{}) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8));
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

}  // namespace

std::string TitleFromExeName(std::string_view path) {
  const std::string name = std::filesystem::path(path).stem().string();
  // The name is UTF-8 where it is well formed; a byte that is not stays as it is.
  std::string title;
  title.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(std::string_view(name).substr(at), c);
    if (length == 0) {
      title += name[at++];
      continue;
    }
    AppendUtf8(title, at == 0 ? c : UnicodeLower(c));
    at += length;
  }
  return title;
}

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo info{"TApplication", &TComponent::StaticClass()};
  return info;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  if (Application != nullptr) throw EInvalidOperation("An application object exists already");
  title_ = TitleFromExeName(ExePath());
  Application = this;
  SetApplicationHooks(this);
  LoadIcon();
}

void TApplication::LoadIcon() {
  // A program may hold its icon as the resource MAINICON, a bitmap file.
  std::span<const std::uint8_t> file;
  try {
    file = FindResource("MAINICON");
  } catch (const EResNotFound&) {
    return;
  }
  // Stored bitmap data is the file after its length.
  std::vector<std::uint8_t> data(4 + file.size());
  const auto size = static_cast<std::uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) data[i] = static_cast<std::uint8_t>(size >> (8 * i));
  std::copy(file.begin(), file.end(), data.begin() + 4);
  icon_.SetData(data);
  Widgetset().SetApplicationIcon(icon_);
}

TApplication::~TApplication() {
  // The forms go first, while the application is still there for them to ask.
  DestroyComponents();
  mainForm_ = nullptr;
  if (Application == this) {
    Application = nullptr;
    SetApplicationHooks(nullptr);
  }
}

void TApplication::LoadForm(TForm& form) {
  std::string name(form.ClassName());
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A plain TForm has no stored form of its own; every other class needs one.
  if (&form.ClassType() != &TForm::StaticClass()) ReadForm(form, ResourceText(name), name);
  if (mainForm_ == nullptr) {
    mainForm_ = &form;
    form.HandleNeeded();
  }
}

void TApplication::Run() {
  terminated_ = false;
  if (mainForm_ != nullptr) mainForm_->Show();
  if (!terminated_) Widgetset().Run();
}

void TApplication::Terminate() {
  terminated_ = true;
  Widgetset().Terminate();
}

bool TApplication::HelpCommand(int command, long data) {
  if (helpFile_.empty()) return false;
  IWindowPeer* owner = mainForm_ != nullptr ? mainForm_->Handle() : nullptr;
  Widgetset().WinHelp(owner, helpFile_, command, data);
  return true;
}

bool TApplication::HelpContext(THelpContext context) {
  return HelpCommand(HELP_CONTEXT, context);
}

void TApplication::HandleException(const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  Widgetset().MessageBox(DialogOwner(),
                         WithFullStop(own != nullptr ? own->Message() : error.what()), title_,
                         TMessageKind::Error);
}

namespace {

void ShowApplicationError(std::string_view className, std::string_view where,
                          std::string_view message) {
  std::string text = "Exception " + std::string(className) + " in module " + ModuleName() + " " +
                     std::string(where) + ".\n" + WithFullStop(std::string(message));
  try {
    Widgetset().MessageBox(DialogOwner(), text, "Application Error", TMessageKind::Error);
  } catch (const std::exception&) {
    // No widgetset to show it on: the exit code still tells.
  }
}

}  // namespace

int RunApplication(const std::function<void()>& startup) {
  const char* where = "at start-up";
  try {
    startup();
    where = "in the message loop";
    if (Application != nullptr) Application->Run();
    return 0;
  } catch (const Exception& e) {
    ShowApplicationError(e.ClassName(), where, e.Message());
  } catch (const std::exception& e) {
    ShowApplicationError(Demangled(typeid(e).name()), where, e.what());
  } catch (...) {
    ShowApplicationError("(not an exception class)", where, "An unknown error was raised");
  }
  return 1;
}

}  // namespace Lumo
