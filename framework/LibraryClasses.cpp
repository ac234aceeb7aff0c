#include "ClassRegistry.h"
#include "Form.h"
#include "Panel.h"
#include "Timer.h"

namespace Lumo {

void RegisterLibraryClasses() {
  RegisterClasses<TPanel, TForm, TTimer>();
}

}  // namespace Lumo
