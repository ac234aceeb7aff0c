/*
 * Chooses the key source by Qt's platform name, so the application must exist before the call.
 */
#include "keys/KeySourceFactory.h"

#include <QGuiApplication>

#include "keys/LedKeySource.h"
#include "keys/X11KeySource.h"

namespace Lumo {

std::unique_ptr<IKeySource> MakeKeySource(const std::string& ledFolder, TKeySourceErrors errors) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    if (std::unique_ptr<TX11KeySource> x11 = TX11KeySource::Open(std::move(errors))) return x11;
  // Also reached on xcb when Open returns null; errors goes unused here.
  return std::make_unique<TLedKeySource>(ledFolder);
}

}  // namespace Lumo
