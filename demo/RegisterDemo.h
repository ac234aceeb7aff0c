#pragma once

namespace Lumo {

// Makes everything the demo's stored forms name known to the reader: the library's
// classes, the status bar, TForm1 and TAboutBox, and registers the compiled-in
// resources TFORM1, TABOUTBOX and MAINICON. Call it once before creating a form;
// calling it again is harmless.
void RegisterDemo();

}  // namespace Lumo
