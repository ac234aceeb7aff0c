#pragma once

// A form whose every kind of event sender (button, bit button of kind bkClose, radio
// group, speed button in a panel, menu item, and a timer if asked) runs one handler that
// frees what the test tells it to. The headless and the Qt tests of freeing handlers share
// it.

#include <functional>
#include <string_view>

#include <lumo/Application.h>
#include <lumo/Buttons.h>
#include <lumo/Form.h>
#include <lumo/Menus.h>
#include <lumo/Panel.h>
#include <lumo/RadioGroup.h>
#include <lumo/StdCtrls.h>
#include <lumo/Timer.h>

namespace FormFixtures {

// Frees what it is told to when a handler calls it.
struct TFreer : Lumo::TObject {
  std::function<void(Lumo::TObject* sender)> free;
  int calls = 0;
  void Run(Lumo::TObject* sender) {
    ++calls;
    free(sender);
  }
};

struct TFreeingForm {
  Lumo::TForm* Form = nullptr;
  Lumo::TButton* Button = nullptr;  // with a modal result, read after its handler
  Lumo::TBitBtn* BitBtn = nullptr;
  Lumo::TRadioGroup* Radio = nullptr;
  Lumo::TPanel* Panel = nullptr;  // holds Speed at its top left
  Lumo::TSpeedButton* Speed = nullptr;
  Lumo::TMenuItem* Item = nullptr;
  Lumo::TTimer* Timer = nullptr;  // every 10 ms, when asked for
};

template <class T>
T* AddTo(Lumo::TForm& form, Lumo::TWinControl& parent, std::string_view name) {
  auto* c = new T(&form);
  c->SetName(name);
  c->SetParent(&parent);
  return c;
}

// The form, owned by app and not yet shown, each sender bound to freer.
inline TFreeingForm MakeFreeingForm(Lumo::TApplication& app, TFreer& freer, bool withTimer) {
  using namespace Lumo;
  TFreeingForm f;
  f.Form = new TForm(&app);
  TForm& form = *f.Form;
  form.SetName("Form1");
  form.SetBounds(0, 0, 300, 240);
  f.Button = AddTo<TButton>(form, form, "Button1");
  f.Button->SetModalResult(mrOk);
  f.BitBtn = AddTo<TBitBtn>(form, form, "BitBtn1");
  f.BitBtn->SetKind(bkClose);
  f.BitBtn->SetTop(30);
  f.Radio = AddTo<TRadioGroup>(form, form, "Radio1");
  f.Radio->SetTop(60);
  f.Radio->GetItems()->Add("a");
  f.Radio->GetItems()->Add("b");
  f.Panel = AddTo<TPanel>(form, form, "Panel1");
  f.Panel->SetBounds(0, 150, 100, 40);
  f.Speed = AddTo<TSpeedButton>(form, *f.Panel, "Speed1");
  f.Speed->SetBounds(0, 0, 20, 20);
  auto* menu = new TMainMenu(&form);
  f.Item = new TMenuItem(&form);
  f.Item->SetCaption("Go");
  menu->Items()->Add(f.Item);
  form.SetMenu(menu);
  for (TControl* c : {static_cast<TControl*>(f.Button), static_cast<TControl*>(f.BitBtn),
                      static_cast<TControl*>(f.Radio), static_cast<TControl*>(f.Speed)})
    c->SetOnClick(MakeEvent<&TFreer::Run>(&freer));
  f.Item->SetOnClick(MakeEvent<&TFreer::Run>(&freer));
  if (withTimer) {
    f.Timer = new TTimer(&form);
    f.Timer->SetInterval(10);
    f.Timer->SetOnTimer(MakeEvent<&TFreer::Run>(&freer));
  }
  return f;
}

}  // namespace FormFixtures
