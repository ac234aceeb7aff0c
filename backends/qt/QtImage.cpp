#include <lumo/qt/QtImage.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

namespace Lumo {

std::string WindowImagePng(const TQtWidgetset& widgetset, const TWinControl& control) {
  const TQtImage picture = widgetset.Grab(control);
  if (picture.Width <= 0 || picture.Height <= 0) return {};
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  for (int y = 0; y < picture.Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width; ++x) {
      const TRGB& c =
          picture.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                         static_cast<std::size_t>(x)];
      line[x] = qRgb(c.R, c.G, c.B);
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

bool LoadImageFile(const std::string& path, TQtImage& image) {
  QImage file;
  if (!file.load(QString::fromStdString(path))) return false;
  file = file.convertToFormat(QImage::Format_RGB32);
  TQtImage result;
  result.Width = file.width();
  result.Height = file.height();
  result.Pixels.reserve(static_cast<std::size_t>(result.Width) *
                        static_cast<std::size_t>(result.Height));
  for (int y = 0; y < file.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(file.constScanLine(y));
    for (int x = 0; x < file.width(); ++x)
      result.Pixels.push_back({static_cast<std::uint8_t>(qRed(line[x])),
                               static_cast<std::uint8_t>(qGreen(line[x])),
                               static_cast<std::uint8_t>(qBlue(line[x]))});
  }
  image = std::move(result);
  return true;
}

}  // namespace Lumo
