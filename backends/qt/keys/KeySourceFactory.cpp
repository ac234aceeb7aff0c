#include "keys/KeySourceFactory.h"

#include <QGuiApplication>
#include <map>

#include "keys/LedKeySource.h"
#include "keys/X11KeySource.h"

namespace Lumo {

namespace {

struct TBuiltInSource {
  // Qt's name of the platform; empty: every platform.
  const char* Platform;
  std::unique_ptr<IKeySource> (*Make)(const TKeySourceContext&);
};

// The built-in sources, tried in order; when none makes one, the LED source, which every
// platform has.
constexpr TBuiltInSource kBuiltInSources[] = {
    {"xcb", &MakeX11KeySource},
};

// The program's factories, by platform.
std::map<std::string, TKeySourceFactory>& ProgramFactories() {
  static std::map<std::string, TKeySourceFactory> factories;
  return factories;
}

}  // namespace

void SetKeySourceFactory(std::string platform, TKeySourceFactory factory) {
  if (factory)
    ProgramFactories()[std::move(platform)] = std::move(factory);
  else
    ProgramFactories().erase(platform);
}

std::unique_ptr<IKeySource> MakeKeySource(const TKeySourceContext& context) {
  const std::string platform = QGuiApplication::platformName().toStdString();
  for (const std::string& name : {platform, std::string()}) {
    const auto it = ProgramFactories().find(name);
    if (it == ProgramFactories().end()) continue;
    // A copy, so that the factory may set the factories.
    const TKeySourceFactory factory = it->second;
    if (std::unique_ptr<IKeySource> source = factory(context)) return source;
  }
  for (const TBuiltInSource& builtIn : kBuiltInSources) {
    if (*builtIn.Platform != '\0' && platform != builtIn.Platform) continue;
    if (std::unique_ptr<IKeySource> source = builtIn.Make(context)) return source;
  }
  return TLedKeySource::Make(context);
}

}  // namespace Lumo
