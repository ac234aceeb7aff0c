/*
 * Builds on first call, and then keeps, the class description that pairs each stored component
 * name with the TAboutBox field it fills, names TForm as the parent and supplies the creating
 * function.
 */
#include "About.h"

namespace Lumo {

const TClassInfo& TAboutBox::StaticClass() {
  using F = TAboutBox;
  static const TFieldEntry fields[] = {
      PublishedField<&F::Panel1>("Panel1"),
      PublishedField<&F::OKButton>("OKButton"),
      PublishedField<&F::ProductName>("ProductName"),
      PublishedField<&F::Version>("Version"),
      PublishedField<&F::Comments>("Comments"),
      PublishedField<&F::Label1>("Label1"),
      PublishedField<&F::SpeedButton1>("SpeedButton1"),
  };
  static const TClassInfo info{"TAboutBox", &TForm::StaticClass(),     {}, {},
                               fields,      &CreateInstance<TAboutBox>};
  return info;
}

}  // namespace Lumo
