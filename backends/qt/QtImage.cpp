/*
 * Converts Qt pictures into the library's own pixel array, reads image files into it, and encodes
 * a control's widget as PNG bytes in memory. Loading goes through ImageOf, while WindowImagePng
 * works on the grabbed QImage directly. Failures to load or encode come back as false or an empty
 * string, whereas Pixel throws for a point outside the image.
 */
#include <lumo/qt/QtImage.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <lumo/Exceptions.h>
#include "QtImage_p.h"
#include "QtWidgetset_p.h"
#include "peers/QtPeer.h"

namespace Lumo {

TRGB TQtImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height)
    throw EInvalidOperation("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the " + std::to_string(Width) + " x " +
                            std::to_string(Height) + " image");
  // Rows lie end to end: in an image 10 wide, pixel (3, 2) is at 2 * 10 + 3 = 23. Widening before
  // the multiplication keeps a large picture from overflowing int.
  return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                static_cast<std::size_t>(x)];
}

TQtImage ImageOf(const QImage& image) {
  // The cast to QRgb below needs 32-bit pixels, whatever format came in; any alpha is dropped.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  TQtImage result;
  result.Width = rgb.width();
  result.Height = rgb.height();
  result.Pixels.reserve(static_cast<std::size_t>(result.Width) *
                        static_cast<std::size_t>(result.Height));
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      result.Pixels.push_back({static_cast<std::uint8_t>(qRed(line[x])),
                               static_cast<std::uint8_t>(qGreen(line[x])),
                               static_cast<std::uint8_t>(qBlue(line[x]))});
  }
  return result;
}

std::string WindowImagePng(const TQtWidgetset& widgetset, const TWinControl& control) {
  const TQtPeer* peer = PartsOf(widgetset).Peers.Find(control);
  // A peer can outlive its widget, so both are checked.
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  const QImage image = peer->Widget()->grab().toImage();
  if (image.isNull()) return {};
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG")) return {};
  return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

bool LoadImageFile(const std::string& path, TQtImage& image) {
  QImage file;
  if (!file.load(QString::fromStdString(path))) return false;
  // Assigned only after a successful load, so a failure leaves the caller's picture alone.
  image = ImageOf(file);
  return true;
}

}  // namespace Lumo
