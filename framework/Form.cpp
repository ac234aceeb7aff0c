#include "Form.h"

#include <algorithm>

namespace Lumo {

const TClassInfo& TForm::StaticClass() {
  using F = TForm;
  static const TPropInfo props[] = {
      Prop::Str<&F::GetCaption, &F::SetCaption>("Caption"),
      Prop::Int<&F::GetClientHeight, &F::SetClientHeight>(
          "ClientHeight", SmallIntType, {.Stored = [](const TObject&) { return false; }}),
      Prop::Int<&F::GetClientWidth, &F::SetClientWidth>(
          "ClientWidth", SmallIntType, {.Stored = [](const TObject&) { return false; }}),
      Prop::Ord<&F::GetColor, &F::SetColor>(
          "Color", TTypeKind::Color, &ColorType,
          {.Default = clBtnFace, .Stored = &TControl::ColorStored}),
      Prop::Object<&F::GetFont, &F::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Bool<&F::GetVisible, &F::SetVisible>("Visible", {.Default = false}),
  };
  static const TClassInfo info{"TForm", &TWinControl::StaticClass(), props, {},
                               {},      &CreateInstance<TForm>};
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);
  SetParentFont(false);
  SetBounds(0, 0, 435, 300);
  SetColor(clBtnFace);
}

TRect TForm::ClientRect() const {
  const int frame = FrameWidth();
  return {0, 0, std::max(GetWidth() - 2 * frame, 0),
          std::max(GetHeight() - 2 * frame - CaptionHeight(), 0)};
}

TPoint TForm::ClientOrigin() const {
  return {FrameWidth(), FrameWidth() + CaptionHeight()};
}

void TForm::Paint(TCanvas& canvas) {
  const TPoint origin = ClientOrigin();
  canvas.FillRect(ClientRect().Offset(origin.X, origin.Y), GetColor());
}

void TForm::SetClientWidth(int value) {
  SetBounds(GetLeft(), GetTop(), value + 2 * FrameWidth(), GetHeight());
}

void TForm::SetClientHeight(int value) {
  SetBounds(GetLeft(), GetTop(), GetWidth(), value + 2 * FrameWidth() + CaptionHeight());
}

void TForm::Show() {
  HandleNeeded();
  SetVisible(true);
}

}  // namespace Lumo
