#include "core/QtCanvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>
#include "core/QtColor.h"
#include "core/QtGeometry.h"
#include "core/QtText.h"

namespace Lumo {

namespace {

// A rectangle with its emptiness made plain, as the headless canvas keeps it.
TRect Normalized(const TRect& r) {
  // Right and Bottom fall onto Left and Top, so {10, 5, 10, 20} becomes {10, 5, 10, 5}.
  if (r.Empty()) return {r.Left, r.Top, r.Left, r.Top};
  return r;
}

bool SameName(std::string_view a, std::string_view b) {
  // Given both ends, std::equal also rejects different lengths. Only A to Z are folded, whatever
  // the C locale; other bytes must match exactly.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The largest character height a library font holds, in pixels (Height -32768).
constexpr int kLargestFontPixels = 32768;

// The names that stand for the desktop's own sans-serif face.
bool IsSystemFontName(std::string_view name) {
  return name.empty() || SameName(name, "System") || SameName(name, "MS Sans Serif");
}

}  // namespace

QFont QtFont(const TFont& font) {
  QFont q;
  const std::string_view name = font.GetName().view();
  if (IsSystemFontName(name)) {
    q.setFamilies({QStringLiteral("Sans Serif")});
    q.setStyleHint(QFont::SansSerif);
  } else {
    q.setFamilies({ToQString(name)});
  }
  const TFontStyles style = font.GetStyle();
  q.setBold(style.Contains(fsBold));
  q.setItalic(style.Contains(fsItalic));
  q.setUnderline(style.Contains(fsUnderline));
  q.setStrikeOut(style.Contains(fsStrikeOut));
  const int height = font.GetHeight();
  if (height < 0) {
    // A Height of -13 gives a pixel size of 13.
    q.setPixelSize(-height);
  } else if (height > 0) {
    // The cell height: start from the em height and shrink until a line fits.
    q.setPixelSize(height);
    const int line = QFontMetrics(q).height();
    if (line > height) {
      // The line height grows roughly in proportion to the size, so scaling lands near the answer:
      // for height 20 and a line of 24, 20 * 20 / 24 rounds to 17. The loop then steps down while
      // rounding or hinting still leaves the line too tall, stopping at 1. A first line that
      // already fits is not enlarged.
      int size = std::max(1, static_cast<int>(std::lround(double(height) * height / line)));
      q.setPixelSize(size);
      while (size > 1 && QFontMetrics(q).height() > height) q.setPixelSize(--size);
    }
  }
  return q;
}

TFont FromQFont(const QFont& font) {
  TFont result;
  const QString family = font.families().isEmpty() ? font.family() : font.families().first();
  if (!family.isEmpty() && family != QStringLiteral("Sans Serif"))
    result.SetName(ToStdString(family));
  // Qt draws larger fonts than a library font holds: those are taken at the largest.
  result.SetHeight(-std::clamp(QFontInfo(font).pixelSize(), 1, kLargestFontPixels));
  TFontStyles style;
  if (font.bold()) style.Include(fsBold);
  if (font.italic()) style.Include(fsItalic);
  if (font.underline()) style.Include(fsUnderline);
  if (font.strikeOut()) style.Include(fsStrikeOut);
  result.SetStyle(style);
  return result;
}

QImage QtImageOf(const TBitmap& bitmap) {
  if (bitmap.Empty()) return {};
  const TRGB transparent = bitmap.TransparentColor();
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    // Format_ARGB32 holds one QRgb per pixel, so a scan line can be written as an array of them. A
    // new QImage is uninitialised, hence each pixel is set, transparent ones included.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TRGB c = bitmap.Pixel(x, y);
      line[x] = c == transparent ? qRgba(0, 0, 0, 0) : qRgb(c.R, c.G, c.B);
    }
  }
  return image;
}

TQtCanvas::TQtCanvas(QPainter& painter, const TRect& bounds)
    : painter_(painter), clip_(Normalized(bounds)) {}

// The sums are made in 64 bits because a coordinate near the int limit plus the origin would
// overflow before it could be clamped.
TRect TQtCanvas::ToDevice(const TRect& rect) const {
  return {Clamped(std::int64_t{rect.Left} + origin_.X), Clamped(std::int64_t{rect.Top} + origin_.Y),
          Clamped(std::int64_t{rect.Right} + origin_.X),
          Clamped(std::int64_t{rect.Bottom} + origin_.Y)};
}

void TQtCanvas::Fill(const TRect& deviceRect, TColor color) {
  const TRect area = deviceRect.Intersect(clip_);
  if (area.Empty()) return;
  painter_.fillRect(ToQRect(area), ToQColor(color));
}

void TQtCanvas::FillRect(const TRect& rect, TColor color) {
  Fill(ToDevice(rect), color);
}

void TQtCanvas::Line(TPoint a, TPoint b, TColor color) {
  // The TRect only carries two points here. It must not be normalized, or a line running up or
  // left would lose its direction.
  const TRect ends = ToDevice({a.X, a.Y, b.X, b.Y});
  // The spans are already in device pixels; sending them through FillRect would add the origin
  // twice.
  TraceLine({ends.Left, ends.Top}, {ends.Right, ends.Bottom},
            [&](const TRect& span) { Fill(span, color); });
}

void TQtCanvas::TextRect(const TRect& rect, std::string_view text, TAlignment alignment,
                         const TFont& font) {
  const TRect device = ToDevice(rect);
  const TRect area = device.Intersect(clip_);
  if (area.Empty() || text.empty()) return;
  const QFont qfont = QtFont(font);
  const QFontMetrics metrics(qfont);
  const QString string = ToQString(text);
  const std::int64_t width = metrics.horizontalAdvance(string);
  std::int64_t x = device.Left;
  if (alignment == taRightJustify)
    x = std::int64_t{device.Right} - width;
  else if (alignment == taCenter)
    x = device.Left + (std::int64_t{device.Width()} - width) / 2;
  const std::int64_t y =
      device.Top + (std::int64_t{device.Height()} - metrics.height()) / 2 + metrics.ascent();
  painter_.save();
  painter_.setClipRect(ToQRect(area));
  painter_.setFont(qfont);
  painter_.setPen(ToQColor(font.GetColor()));
  // The text runs in its own direction, from its first letter of a strong direction, as
  // a QLabel's does, whatever the widget's layout direction: "7:31 PM" reads so in a
  // program laid out right to left, and a right-to-left mark or letter opens a text that
  // runs from the right.
  painter_.setLayoutDirection(string.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  painter_.drawText(QPoint(Clamped(x), Clamped(y)), string);
  painter_.restore();
}

// Measures with the same font and advance as TextRect, so a layout based on it matches what is
// drawn.
int TQtCanvas::TextWidth(std::string_view text, const TFont& font) {
  return QFontMetrics(QtFont(font)).horizontalAdvance(ToQString(text));
}

int TQtCanvas::TextHeight(const TFont& font) {
  return QFontMetrics(QtFont(font)).height();
}

void TQtCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const TRect place = ToDevice(Bounds(x, y, bitmap.Width(), bitmap.Height()));
  const TRect area = place.Intersect(clip_);
  if (area.Empty()) return;
  // Only the part that shows is converted; pixels of the transparent colour get alpha 0.
  const TRGB transparent = bitmap.TransparentColor();
  QImage image(area.Width(), area.Height(), QImage::Format_ARGB32);
  for (int py = area.Top; py < area.Bottom; ++py) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(py - area.Top));
    for (int px = area.Left; px < area.Right; ++px) {
      // Subtracting place, not area, skips the hidden part: with place.Left -5 and area.Left 0,
      // the first column read is 5.
      const TRGB c = bitmap.Pixel(px - place.Left, py - place.Top);
      line[px - area.Left] = c == transparent ? qRgba(0, 0, 0, 0) : qRgb(c.R, c.G, c.B);
    }
  }
  painter_.drawImage(QPoint(area.Left, area.Top), image);
}

void TQtCanvas::Save() {
  saved_.push_back({origin_, clip_});
}

void TQtCanvas::Restore() {
  // Thrown before anything changes, so the current origin and clip survive.
  if (saved_.empty()) throw EInvalidOperation("Canvas Restore without a matching Save");
  origin_ = saved_.back().Origin;
  clip_ = saved_.back().Clip;
  saved_.pop_back();
}

void TQtCanvas::Translate(int dx, int dy) {
  // Moves add up, and clip_ stays where it is because it is kept in device pixels.
  origin_.X = Clamped(std::int64_t{origin_.X} + dx);
  origin_.Y = Clamped(std::int64_t{origin_.Y} + dy);
}

void TQtCanvas::IntersectClip(const TRect& rect) {
  // The clip can only shrink here; a larger one comes back through Restore.
  clip_ = Normalized(ToDevice(rect).Intersect(clip_));
}

}  // namespace Lumo
