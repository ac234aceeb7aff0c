#pragma once

// The Qt widgetset's modal dialogs. Each stands over its owner as its dialog, centred on
// it, runs its dialog's own nested event loop, in which timers keep ticking, and writes
// back only when the user confirmed. Texts are shown as plain text, never as markup.

#include <QWidget>
#include <string>
#include <string_view>

#include <lumo/Graphics.h>
#include <lumo/Widgetset.h>

namespace Lumo {

// The window a dialog stands over: the modal one in front, so that nothing the user must
// answer first hides it; else owner, the top-level window the library named; else the
// active window.
QWidget* DialogParent(QWidget* owner);

// Qt's colour dialog on color. With preventFullOpen it offers the basic colours alone:
// no custom colours and no pane to define new ones.
bool QtColorDialog(QWidget* owner, TColor& color, bool preventFullOpen);

// Qt's font dialog on font. minSize and maxSize (in points, 0 for no limit) bound the
// size: the dialog refuses to close on OK with a size outside and says so. With effects
// it offers underline, strike-out and a colour from the sixteen basic ones; without,
// those keep their values. The font comes back with a negative Height, the character
// height in pixels at 96 pixels per inch; a name or size the user left alone stays as
// it was.
bool QtFontDialog(QWidget* owner, TFont& font, int minSize, int maxSize, bool effects);

// A box titled caption with prompt above a one-line edit holding value, all of it
// selected, and OK and Cancel. The edit takes at most 255 characters and never more than
// 255 bytes of UTF-8, so that a short string holds the answer whole.
bool QtInputQuery(QWidget* owner, std::string_view caption, std::string_view prompt,
                  std::string& value);

// A message box with an OK button: a stop icon for an error, an information icon
// otherwise. A long text wraps, inside a word too long for a line as well, and the box
// grows with it up to the size of the screen.
void QtMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                  TMessageKind kind);

}  // namespace Lumo
