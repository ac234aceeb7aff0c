/*
 * Pairs plain getters and setters with type-information tables that list them by property name.
 * Each table's class entry points to its base class, so a form also has what items and controls
 * declare. As a rule a setter adds a line to the shared Log before it changes its field, so the
 * order of the lines shows the order of the writes. Owner and parent are separate links: the owner
 * comes with the constructor, the parent through SetParent, and GetChildren draws on both. Live
 * and Log are global and nothing here resets them, so a test must allow for what an earlier one
 * left.
 */
#pragma once

// Component classes for the stored-form tests: their property tables cover every kind
// of property, a replaced inherited property, nested persistent objects two levels
// deep, child components that record their parent, and a root class with published
// methods and fields. Every setter writes to Log, and Live counts the components alive.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <lumo/ClassRegistry.h>
#include <lumo/Component.h>
#include <lumo/Exceptions.h>
#include <lumo/TypInfo.h>

namespace FormFixtures {

using namespace Lumo;

// Being inline, this is one counter for all source files that include the header. Only TFixItem
// and its descendants count; the nested fonts and panel options do not.
inline int Live = 0;
inline std::vector<std::string> Log;

enum TFixKind : std::uint8_t { fkNone, fkSmall, fkLarge };
inline constexpr TIdent kKindIdents[] = {{"fkNone", 0}, {"fkSmall", 1}, {"fkLarge", 2}};
// The bounds 0 and 2 are the first and last ordinals of TFixKind, so a new enumerator needs both a
// new name in the table and a higher upper bound.
inline const TOrdType FixKindType{"TFixKind", 0, 2, kKindIdents};

enum TFixOption : std::uint8_t { foBold, foItalic, foWide };
using TFixOptions = TSet<TFixOption>;
inline constexpr TIdent kOptionIdents[] = {{"foBold", 0}, {"foItalic", 1}, {"foWide", 2}};
inline const TOrdType FixOptionType{"TFixOption", 0, 2, kOptionIdents};

inline constexpr std::int32_t kBtnFace = -16;
inline constexpr TIdent kColorIdents[] = {{"clBlack", 0}, {"clRed", 0xFF}, {"clBtnFace", -16}};
// The range spans the whole 32-bit type, so a colour without a name in the table, or a negative
// one such as clBtnFace, is still within bounds.
inline const TOrdType FixColorType{"TColor", std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(), kColorIdents};
inline constexpr TIdent kCursorIdents[] = {{"crDefault", 0}, {"crCross", -3}};
inline const TOrdType FixCursorType{"TCursor", -32768, 32767, kCursorIdents};

// Builds one line of the form who.prop=value: a height of -20 written to a font gives
// "Font.Height=-20". A component that has no name yet gives a line starting with the dot.
inline void Note(std::string_view who, std::string_view prop, std::string_view value) {
  Log.push_back(std::string(who) + "." + std::string(prop) + "=" + std::string(value));
}

// A nested persistent object: a font of sorts.
class TFixFont : public TPersistent {
  LUMO_CLASS(TFixFont)

  std::int32_t GetColor() const { return color_; }
  // The line starts with the fixed word Font, so the log alone does not tell an item's font from
  // the font inside a panel's options.
  void SetColor(std::int32_t v) {
    Note("Font", "Color", std::to_string(v));
    color_ = v;
  }
  std::int16_t GetHeight() const { return height_; }
  void SetHeight(std::int16_t v) {
    Note("Font", "Height", std::to_string(v));
    height_ = v;
  }
  const std::string& GetName() const { return name_; }
  void SetName(std::string_view v) {
    Note("Font", "Name", v);
    name_ = v;
  }
  TFixOptions GetStyle() const { return style_; }
  void SetStyle(TFixOptions v) {
    Note("Font", "Style", std::to_string(v.Bits()));
    style_ = v;
  }

 private:
  std::int32_t color_ = 0;
  std::int16_t height_ = -13;
  std::string name_ = "System";
  TFixOptions style_;
};

// Both tables are local statics: they are built on the first call, and every later call returns
// the same object. The entry has no creator function, because a font is made by the object that
// holds it.
inline const TClassInfo& TFixFont::StaticClass() {
  using F = TFixFont;
  static const TPropInfo props[] = {
      Prop::Ord<&F::GetColor, &F::SetColor>("Color", TTypeKind::Color, &FixColorType),
      Prop::Int<&F::GetHeight, &F::SetHeight>("Height", SmallIntType),
      Prop::Str<&F::GetName, &F::SetName>("Name"),
      Prop::Set<&F::GetStyle, &F::SetStyle>("Style", FixOptionType),
  };
  static const TClassInfo info{"TFixFont", &TPersistent::StaticClass(), props};
  return info;
}

// Options of a panel, holding a font of their own: reached as Panel.Font.Height.
class TFixPanelOptions : public TPersistent {
  LUMO_CLASS(TFixPanelOptions)

  TFixKind GetAlignment() const { return alignment_; }
  void SetAlignment(TFixKind v) {
    Note("Panel", "Alignment", std::to_string(v));
    alignment_ = v;
  }
  const std::string& GetDisplay() const { return display_; }
  void SetDisplay(std::string_view v) {
    Note("Panel", "Display", v);
    display_ = v;
  }
  // Hands out the held object itself, which stays owned here. The property has no setter, so the
  // font cannot be swapped, only changed through its own properties, and no line for Font as such
  // reaches the log.
  TFixFont* GetFont() const { return font_.get(); }
  std::int16_t GetWidth() const { return width_; }
  void SetWidth(std::int16_t v) {
    Note("Panel", "Width", std::to_string(v));
    width_ = v;
  }

 private:
  // Must stay equal to the default that the property table declares for Alignment.
  TFixKind alignment_ = fkSmall;
  std::string display_;
  std::unique_ptr<TFixFont> font_ = std::make_unique<TFixFont>();
  std::int16_t width_ = 40;
};

inline const TClassInfo& TFixPanelOptions::StaticClass() {
  using P = TFixPanelOptions;
  static const TPropInfo props[] = {
      Prop::Enum<&P::GetAlignment, &P::SetAlignment>("Alignment", FixKindType,
                                                     {.Default = fkSmall}),
      Prop::Str<&P::GetDisplay, &P::SetDisplay>("Display"),
      Prop::Object<&P::GetFont>("Font", TFixFont::StaticClass()),
      Prop::Int<&P::GetWidth, &P::SetWidth>("Width", SmallIntType),
  };
  static const TClassInfo info{"TFixPanelOptions", &TPersistent::StaticClass(), props};
  return info;
}

// A component with one property of every kind. Buddy refers to any component.
class TFixItem : public TComponent {
  LUMO_CLASS(TFixItem)

  explicit TFixItem(TComponent* owner) : TComponent(owner) {
    ++Live;
    WatchSiblings();  // Buddy may name a sibling
  }
  ~TFixItem() override {
    // Name() still works here because the TComponent part is destroyed after this body. For a
    // control the parent links are already undone by then, as the derived destructor runs first.
    --Live;
    Log.push_back("Destroyed " + std::string(Name()));
  }

  std::int32_t GetTag() const { return tag_; }
  void SetTag(std::int32_t v) {
    Note(Name(), "Tag", std::to_string(v));
    tag_ = v;
    // Remembers the state at the latest write only: a write after loading turns the flag back to
    // false, and it is also false if Tag was never written.
    tagSetWhileLoading_ = ComponentState().Contains(csLoading);
  }
  std::int16_t GetLeft() const { return left_; }
  void SetLeft(std::int16_t v) {
    Note(Name(), "Left", std::to_string(v));
    left_ = v;
  }
  TFixKind GetKind() const { return kind_; }
  void SetKind(TFixKind v) {
    Note(Name(), "Kind", std::to_string(v));
    kind_ = v;
  }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool v) {
    Note(Name(), "Visible", v ? "1" : "0");
    visible_ = v;
  }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool v) {
    Note(Name(), "Enabled", v ? "1" : "0");
    enabled_ = v;
  }
  std::int32_t GetColor() const { return color_; }
  void SetColor(std::int32_t v) {
    Note(Name(), "Color", std::to_string(v));
    color_ = v;
  }
  std::int16_t GetCursor() const { return cursor_; }
  void SetCursor(std::int16_t v) {
    Note(Name(), "Cursor", std::to_string(v));
    cursor_ = v;
  }
  TFixOptions GetOptions() const { return options_; }
  void SetOptions(TFixOptions v) {
    Note(Name(), "Options", std::to_string(v.Bits()));
    options_ = v;
  }
  const std::string& GetCaption() const { return caption_; }
  void SetCaption(std::string_view v) {
    Note(Name(), "Caption", v);
    caption_ = v;
  }
  // Not stored while Kind is fkLarge.
  const std::string& GetHint() const { return hint_; }
  void SetHint(std::string_view v) {
    Note(Name(), "Hint", v);
    hint_ = v;
  }
  // The table needs a plain function that takes any object, hence the static member and the
  // unchecked cast. The cast holds because only TFixItem's table names this function, so o is a
  // TFixItem or a descendant.
  static bool HintStored(const TObject& o) {
    return static_cast<const TFixItem&>(o).kind_ != fkLarge;
  }
  TFixFont* GetFont() const { return font_.get(); }
  TMethod GetOnClick() const { return onClick_; }
  void SetOnClick(TMethod v) {
    // Logs only whether a handler is set, not which one; a test that needs to know must call the
    // handler or compare GetOnClick.
    Note(Name(), "OnClick", v ? "bound" : "none");
    onClick_ = v;
  }
  TComponent* GetBuddy() const { return buddy_; }
  // Keeps a plain pointer without taking ownership; Notification clears it when the buddy is
  // removed.
  void SetBuddy(TComponent* v) {
    Note(Name(), "Buddy", v != nullptr ? std::string_view(v->Name()) : "nil");
    buddy_ = v;
  }
  std::vector<std::string> GetLines() const { return lines_; }
  void SetLines(const std::vector<std::string>& v) {
    Note(Name(), "Lines", std::to_string(v.size()));
    lines_ = v;
  }
  // Data whose first byte is FF cannot be decoded, as a broken image.
  std::vector<std::uint8_t> GetData() const { return data_; }
  void SetData(std::span<const std::uint8_t> v) {
    // Checked before the log and the field are touched, so refused data leaves no line and the old
    // bytes stay. FF 01 is refused, 01 FF is logged as 2, and empty data is accepted and logged as
    // 0.
    if (!v.empty() && v[0] == 0xFF) throw EInvalidGraphic("Bitmap image is not valid");
    Note(Name(), "Data", std::to_string(v.size()));
    data_.assign(v.begin(), v.end());
  }

  void Loaded() override {
    TComponent::Loaded();
    Log.push_back("Loaded " + std::string(Name()));
  }

  bool TagSetWhileLoading() const { return tagSetWhileLoading_; }

 protected:
  // Open to descendants so that TFixControl's constructor can set its own starting colour
  // directly; going through SetColor would put a line in the log for every control made.
  std::int32_t color_ = 0;

  void Notification(TComponent& component, TOperation operation) override {
    if (operation == opRemove && &component == buddy_) buddy_ = nullptr;
  }

 private:
  std::int32_t tag_ = 0;
  std::int16_t left_ = 0;
  TFixKind kind_ = fkNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::int16_t cursor_ = 0;
  TFixOptions options_;
  std::string caption_;
  std::string hint_;
  std::unique_ptr<TFixFont> font_ = std::make_unique<TFixFont>();
  TMethod onClick_;
  TComponent* buddy_ = nullptr;
  std::vector<std::string> lines_;
  std::vector<std::uint8_t> data_;
  bool tagSetWhileLoading_ = false;
};

inline const TClassInfo& TFixItem::StaticClass() {
  using I = TFixItem;
  // Some properties differ only in what they declare: Tag and Left both start at 0, Visible and
  // Enabled both at true, but only Left and Visible name that as their default. A declared default
  // has to match the initial value of its field.
  static const TPropInfo props[] = {
      Prop::Int<&I::GetTag, &I::SetTag>("Tag", LongIntType),
      Prop::Int<&I::GetLeft, &I::SetLeft>("Left", SmallIntType, {.Default = 0}),
      Prop::Enum<&I::GetKind, &I::SetKind>("Kind", FixKindType, {.Default = fkNone}),
      Prop::Bool<&I::GetVisible, &I::SetVisible>("Visible", {.Default = true}),
      Prop::Bool<&I::GetEnabled, &I::SetEnabled>("Enabled"),
      Prop::Ord<&I::GetColor, &I::SetColor>("Color", TTypeKind::Color, &FixColorType),
      Prop::Ord<&I::GetCursor, &I::SetCursor>("Cursor", TTypeKind::Cursor, &FixCursorType,
                                              {.Default = 0}),
      Prop::Set<&I::GetOptions, &I::SetOptions>("Options", FixOptionType, {.Default = 0}),
      Prop::Str<&I::GetCaption, &I::SetCaption>("Caption"),
      Prop::Str<&I::GetHint, &I::SetHint>("Hint", {.Stored = &I::HintStored}),
      Prop::Object<&I::GetFont>("Font", TFixFont::StaticClass()),
      Prop::Event<&I::GetOnClick, &I::SetOnClick>("OnClick"),
      Prop::Component<&I::GetBuddy, &I::SetBuddy>("Buddy", TComponent::StaticClass()),
      Prop::List<&I::GetLines, &I::SetLines>("Lines"),
      Prop::Bytes<&I::GetData, &I::SetData>("Data"),
  };
  // The two empty lists are the published methods and fields, which only TFixForm has. The last
  // entry lets an instance be made from the class information alone.
  static const TClassInfo info{"TFixItem", &TComponent::StaticClass(), props, {},
                               {},         &CreateInstance<TFixItem>};
  return info;
}

// A child component: it records the parent the reader gives it and stores its own
// children inside its block. It replaces the inherited Color in place with a default.
class TFixControl : public TFixItem {
  LUMO_CLASS(TFixControl)

  explicit TFixControl(TComponent* owner) : TFixItem(owner) { color_ = kBtnFace; }
  ~TFixControl() override {
    // Clears the link directly instead of calling SetParent, which would erase from kids_ while
    // this loop walks it. The kids are not freed, only left without a parent; then this control
    // leaves its own parent's list.
    for (TFixControl* kid : kids_) kid->parent_ = nullptr;
    SetParent(nullptr);
  }

  TFixControl* Parent() const { return parent_; }
  // Keeps both ends of the link in step: a control is in the kids_ of its parent and in no other
  // list. Null detaches it. Setting the same parent again moves the control to the end: kids A, B
  // become B, A when A is set again.
  void SetParent(TFixControl* parent) {
    if (parent_ != nullptr) std::erase(parent_->kids_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->kids_.push_back(this);
  }
  void SetParentComponent(TComponent* parent) override {
    // A parent that is not a TFixControl, such as a plain TFixItem, turns into null here, so the
    // control ends up without a parent.
    SetParent(dynamic_cast<TFixControl*>(parent));
  }
  bool HasParent() const override { return parent_ != nullptr; }
  // The root's block holds its components without a parent and those it parents, in
  // creation order; any other control's block holds the controls it parents.
  void GetChildren(const std::function<void(TComponent&)>& proc,
                   const TComponent* root) const override {
    // The root goes through the components it owns, not kids_, because a plain item is never in
    // kids_. Say a form owns Panel1, which it parents, Button1 inside Panel1, and Timer1: proc
    // gets Panel1 and Timer1, and Button1 comes up when Panel1 is asked.
    if (root == this) {
      for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        auto* control = dynamic_cast<TFixControl*>(c);
        // Leaves out a control that sits in another control, since that one's own block holds it
        // and it would otherwise appear twice.
        if (!c->HasParent() || (control != nullptr && control->parent_ == this)) proc(*c);
      }
      return;
    }
    // These come in the order they were given this parent, which need not be the order of
    // creation. proc must not reparent or free a kid, as that would change kids_ during the loop.
    for (TFixControl* kid : kids_) proc(*kid);
  }

  std::int16_t GetWidth() const { return width_; }
  void SetWidth(std::int16_t v) {
    Note(Name(), "Width", std::to_string(v));
    width_ = v;
  }
  TFixPanelOptions* GetPanel() const { return panel_.get(); }

 private:
  TFixControl* parent_ = nullptr;
  std::vector<TFixControl*> kids_;
  std::int16_t width_ = 100;
  std::unique_ptr<TFixPanelOptions> panel_ = std::make_unique<TFixPanelOptions>();
};

inline const TClassInfo& TFixControl::StaticClass() {
  using C = TFixControl;
  // Color uses the accessors inherited from TFixItem and differs only in its default, which must
  // match the colour the constructor sets.
  static const TPropInfo props[] = {
      Prop::Ord<&C::GetColor, &C::SetColor>("Color", TTypeKind::Color, &FixColorType,
                                            {.Default = kBtnFace}),
      Prop::Int<&C::GetWidth, &C::SetWidth>("Width", SmallIntType),
      Prop::Object<&C::GetPanel>("Panel", TFixPanelOptions::StaticClass()),
  };
  static const TClassInfo info{
      "TFixControl", &TFixItem::StaticClass(), props, {}, {}, &CreateInstance<TFixControl>};
  return info;
}

// Adds no properties or behaviour; its own tables are empty and everything comes from TFixControl
// through the class information. It serves as a distinct class, the one the form's Button1 field
// requires.
class TFixButton : public TFixControl {
  LUMO_CLASS(TFixButton)

  explicit TFixButton(TComponent* owner) : TFixControl(owner) {}
};

inline const TClassInfo& TFixButton::StaticClass() {
  static const TClassInfo info{"TFixButton", &TFixControl::StaticClass(), {}, {},
                               {},           &CreateInstance<TFixButton>};
  return info;
}

// A form: the root, with published handler methods and component fields, a menu
// reference to any item and an active-control reference that only a control fits.
class TFixForm : public TFixControl {
  LUMO_CLASS(TFixForm)

  explicit TFixForm(TComponent* owner) : TFixControl(owner) {}
  // Frees the owned components while the form is still whole. Each child control takes itself out
  // of its parent's kids_, and a notification arriving now still reaches this class's override;
  // once this body ends, it would reach only the base version.
  ~TFixForm() override { DestroyComponents(); }

  // The sender must be a component, since the cast is not checked.
  void ButtonClick(TObject* sender) {
    Log.push_back("ButtonClick " + std::string(static_cast<TComponent*>(sender)->Name()));
  }
  void FormClick(TObject*) { Log.push_back("FormClick"); }
  // Has the signature of a handler but is left out of the methods table below, so a lookup by name
  // there does not find it.
  void Unpublished(TObject*) {}

  TFixItem* GetMenu() const { return menu_; }
  void SetMenu(TFixItem* v) {
    Note(Name(), "Menu", v != nullptr ? v->Name().view() : "nil");
    menu_ = v;
  }
  TFixControl* GetActiveControl() const { return active_; }
  // Unlike the other setters this one writes no log line, so a test has to read the result through
  // GetActiveControl.
  void SetActiveControl(TFixControl* v) { active_ = v; }

  // These start null and no method of this class assigns them; the fields table below makes them
  // reachable under the same names.
  TFixButton* Button1 = nullptr;
  TFixControl* Panel1 = nullptr;
  TFixItem* Timer1 = nullptr;

 protected:
  void Notification(TComponent& component, TOperation operation) override {
    // The inherited version goes first so that buddy_ is cleared too. The checks after it are
    // independent because one control can be both the menu and the active control.
    TFixControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (&component == menu_) menu_ = nullptr;
    if (&component == active_) active_ = nullptr;
  }

 private:
  TFixItem* menu_ = nullptr;
  TFixControl* active_ = nullptr;
};

inline const TClassInfo& TFixForm::StaticClass() {
  using F = TFixForm;
  static const TPropInfo props[] = {
      Prop::Component<&F::GetMenu, &F::SetMenu>("Menu", TFixItem::StaticClass()),
      Prop::Component<&F::GetActiveControl, &F::SetActiveControl>("ActiveControl",
                                                                  TFixControl::StaticClass()),
  };
  static const TMethodEntry methods[] = {
      Published<&F::ButtonClick>("ButtonClick"),
      Published<&F::FormClick>("FormClick"),
  };
  static const TFieldEntry fields[] = {
      PublishedField<&F::Button1>("Button1"),
      PublishedField<&F::Panel1>("Panel1"),
      PublishedField<&F::Timer1>("Timer1"),
  };
  static const TClassInfo info{"TFixForm", &TFixControl::StaticClass(), props, methods,
                               fields,     &CreateInstance<TFixForm>};
  return info;
}

// Covers the four component classes. TFixFont and TFixPanelOptions are not among them, as they
// come into being with the component that holds them.
inline void RegisterFixtures() {
  RegisterClasses<TFixItem, TFixControl, TFixButton, TFixForm>();
}

}  // namespace FormFixtures
