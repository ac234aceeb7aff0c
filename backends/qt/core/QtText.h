#pragma once

// Text between the library, which keeps UTF-8, and Qt.

#include <QString>
#include <string>
#include <string_view>

namespace Lumo {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStdString(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace Lumo
