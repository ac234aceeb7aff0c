#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <vector>

#include <lumo/Canvas.h>

namespace Lumo {

// The Qt font for a library font. A negative Height is the character height in pixels
// (Qt's pixel size, the em height), a positive one the cell height, which the line height
// of the chosen size matches; 0 keeps Qt's default size. "System" and "MS Sans Serif"
// are the desktop's sans-serif family as fontconfig resolves it.
QFont QtFont(const TFont& font);
// The library's font of a Qt font: its family, its size as a character height in pixels
// (as the font resolves on this screen, at most 32768, the largest a library font holds)
// and its style. The colour stays clWindowText,
// since a Qt font has none.
TFont FromQFont(const QFont& font);

// The image of a bitmap, its transparent colour (the lower-left pixel's) as alpha 0, as
// the canvas draws it; a null image for an empty bitmap.
QImage QtImageOf(const TBitmap& bitmap);

// A canvas over a QPainter on a widget. It keeps its own origin and clip, in the painter's
// device pixels, and follows the headless canvas's pixel rules exactly: rectangles cover
// Left..Right-1 and Top..Bottom-1, lines leave out their end point, nothing is drawn
// outside the clip. The painter itself stays untransformed. Each text runs in its own
// direction (bidi), as Qt lays out a QLabel's.
class TQtCanvas : public TCanvas {
 public:
  // bounds: the painter's device area, which is the first clip.
  TQtCanvas(QPainter& painter, const TRect& bounds);

  void FillRect(const TRect& rect, TColor color) override;
  void Line(TPoint a, TPoint b, TColor color) override;
  void TextRect(const TRect& rect, std::string_view text, TAlignment alignment,
                const TFont& font) override;
  int TextWidth(std::string_view text, const TFont& font) override;
  int TextHeight(const TFont& font) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;

  void Save() override;
  // Returns to the origin and clip of the matching Save; EInvalidOperation without one.
  void Restore() override;
  void Translate(int dx, int dy) override;
  void IntersectClip(const TRect& rect) override;

 protected:
  // rect moved by the origin into device pixels, clamped so that it cannot overflow.
  TRect ToDevice(const TRect& rect) const;
  QPainter& Painter() const { return painter_; }
  // The clip, in device pixels.
  const TRect& DeviceClip() const { return clip_; }

 private:
  struct TState {
    TPoint Origin;
    TRect Clip;
  };
  void Fill(const TRect& deviceRect, TColor color);

  QPainter& painter_;
  TPoint origin_;
  TRect clip_;
  std::vector<TState> saved_;
};

}  // namespace Lumo
