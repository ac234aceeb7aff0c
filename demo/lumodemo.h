#pragma once

namespace Lumo {

// The program's start-up, on the application object and widgetset that main made:
// names the help file, creates the main form and then the About box from their stored
// forms, and runs the message loop until the main form closes. Returns the exit code:
// 0 after a normal end, 1 when an error escaped start-up and the "Application Error" box
// was shown.
int LumoDemo();

}  // namespace Lumo
