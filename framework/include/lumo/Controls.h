#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lumo/ApplicationHooks.h>
#include <lumo/Canvas.h>
#include <lumo/Component.h>
#include <lumo/Graphics.h>
#include <lumo/ModalResult.h>
#include <lumo/ShortString.h>
#include <lumo/Types.h>
#include <lumo/Widgetset.h>

namespace Lumo {

class TWinControl;
class TForm;

// A help context's type: a 32-bit signed number, without its lowest value.
extern const TOrdType HelpContextType;
// A tab order's type: −1..32767.
extern const TOrdType TabOrderType;

// A visual component: a place in its parent, a caption, a colour and a font. Every
// setter ignores a value equal to the current one: no repaint, no new layout.
class TControl : public TComponent {
  LUMO_CLASS(TControl)

  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* GetParent() const { return parent_; }
  // Appends the control to parent's children (and gives it a window when the parent
  // has one); null takes it out.
  virtual void SetParent(TWinControl* parent);
  void SetParentComponent(TComponent* parent) override;
  bool HasParent() const override { return true; }

  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Each raises ERangeError outside -32768..32767, the range its property declares.
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  // Position in the parent's client area and size in pixels. A negative width or
  // height is kept as written, and counts as 0 where the control is laid out or painted.
  virtual void SetBounds(int left, int top, int width, int height);
  // Where the control stands, a negative size taken as 0.
  TRect BoundsRect() const { return Bounds(left_, top_, LocalRect().Right, LocalRect().Bottom); }
  // The control's own area from its top left corner, a negative size taken as 0: what
  // it is painted in.
  TRect LocalRect() const { return {0, 0, std::max(width_, 0), std::max(height_, 0)}; }
  // The area inside the control's border, in client coordinates (origin 0, 0).
  virtual TRect ClientRect() const { return LocalRect(); }
  // Where the client area starts inside the control's window; children's Left and Top
  // count from there.
  virtual TPoint ClientOrigin() const { return {0, 0}; }
  // The client area's size in pixels.
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  TAlign GetAlign() const { return align_; }  // alNone
  void SetAlign(TAlign value);
  bool GetVisible() const { return visible_; }  // True
  void SetVisible(bool value);
  // Visible, and so are all its parents.
  bool Showing() const;
  // Whether the control takes input; a disabled one shows greyed.
  bool GetEnabled() const { return enabled_; }  // True
  void SetEnabled(bool value);

  const ShortString& GetCaption() const { return caption_; }  // empty
  void SetCaption(std::string_view value);
  const ShortString& GetHint() const { return hint_; }
  void SetHint(std::string_view value);
  TCursor GetCursor() const { return cursor_; }  // crDefault
  void SetCursor(TCursor value);
  THelpContext GetHelpContext() const { return helpContext_; }  // 0
  void SetHelpContext(THelpContext value);

  TColor GetColor() const { return color_; }  // clWindow; panels clBtnFace
  void SetColor(TColor value);
  bool GetParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  // The control's own font object; changing it repaints the control. A control that
  // follows its parent's font makes its own when first asked for it, as a copy of the
  // font it shows: thousands of panels that follow their bar's font need none.
  TFont* GetFont() const;
  // Copies value's attributes into the control's own font.
  void SetFont(const TFont* value);
  // The font the control shows its text in: its own font object, or while it follows its
  // parent's font and has none of its own, its parent's shown font (without a parent, the
  // default font). Reading it makes no font object.
  const TFont& ShownFont() const;
  bool GetParentFont() const { return parentFont_; }  // True
  void SetParentFont(bool value);
  bool GetCtl3D() const { return ctl3D_; }  // True
  void SetCtl3D(bool value);
  bool GetParentCtl3D() const { return parentCtl3D_; }  // True
  void SetParentCtl3D(bool value);
  bool GetShowHint() const { return showHint_; }  // False
  void SetShowHint(bool value);
  bool GetParentShowHint() const { return parentShowHint_; }  // True
  void SetParentShowHint(bool value);

  // The handlers of a click and of a double click; a double click is a click, then the
  // double click on the second press.
  TNotifyEvent GetOnClick() const { return clicks_ != nullptr ? clicks_->OnClick : TNotifyEvent(); }
  void SetOnClick(TNotifyEvent value);
  TNotifyEvent GetOnDblClick() const {
    return clicks_ != nullptr ? clicks_->OnDblClick : TNotifyEvent();
  }
  void SetOnDblClick(TNotifyEvent value);
  // Runs the click handler, as a click of the user does.
  virtual void Click();
  // Runs the double-click handler.
  virtual void DblClick();

  // Asks for the control to be painted again.
  virtual void Invalidate();
  // The form the control stands on (the nearest TForm among itself and its parents), or
  // null. A form answers itself; other controls ask their parent.
  virtual TForm* ParentForm() const;
  // Paints the control's face; the canvas's origin is the top left of its window.
  virtual void Paint(TCanvas& canvas);

  // What the control is and what it is called to assistive technology, for the controls
  // the library paints: by default a plain area named by its caption.
  virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::Client; }
  virtual std::string SpokenName() const { return GetCaption().str(); }

  void Loaded() override;

  // Stored rules shared by the property tables of derived classes.
  static bool ColorStored(const TObject& o);
  static bool FontStored(const TObject& o);
  static bool Ctl3DStored(const TObject& o);
  static bool ShowHintStored(const TObject& o);

 protected:
  // Hooks run after a value changed.
  virtual void BoundsChanged();
  virtual void VisibleChanged();
  virtual void EnabledChanged();
  virtual void TextChanged();
  virtual void CursorChanged();
  virtual void HintChanged();
  virtual void ColorChanged();
  virtual void FontChanged();
  // The parent's colour, font, Ctl3D or ShowHint changed: follow it where told to.
  virtual void ParentChanged();

  // The mouse button went down, moved or came up at p, in the control's own
  // coordinates. Graphic controls get these from their parent's window, which routes
  // them; the defaults do nothing.
  virtual void MouseDown(TPoint p);
  virtual void MouseMove(TPoint p);
  virtual void MouseUp(TPoint p);

  // The parent lays its children out again if this control takes part in it.
  void RequestAlign();
  // Tells the children that a value they may follow changed.
  virtual void NotifyChildren() {}
  // The parent's window was just made: a control that measures itself on screen
  // (a label sizing to its text) does so now.
  virtual void ParentWindowCreated() {}

  // The parent control, null when there is none; GetParent gives it.
  TWinControl* parent_ = nullptr;

 private:
  friend class TWinControl;
  void FontObjectChanged(TObject* sender);
  void SetFontSilently(const TFont& font);

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  ShortString caption_;
  ShortString hint_;
  TCursor cursor_ = crDefault;
  THelpContext helpContext_ = 0;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  // Null while the control follows its parent's font and nobody asked for its own.
  mutable std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  bool followingParentFont_ = false;
  // Set while the control tells its children that its shown font changed.
  bool notifyingFont_ = false;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  // The click handlers, made when the first is set: most controls have none.
  struct TClickHandlers {
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
  };
  std::unique_ptr<TClickHandlers> clicks_;
};

// A control with a window of its own ("handle"), which holds child controls and lays
// out the aligned ones.
class TWinControl : public TControl {
  LUMO_CLASS(TWinControl)

  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  // Position among the parent's windowed children for keyboard focus; -1 without
  // parent. Writing it moves the control in that order.
  int GetTabOrder() const;
  void SetTabOrder(int value);
  // The windowed children in tab order: how many, and the one at index.
  int TabControlCount() const { return static_cast<int>(TabList().size()); }
  TWinControl* TabControl(int index) const { return TabList().at(index); }

  bool HandleAllocated() const { return peer_ != nullptr; }
  // Creates the window, after the parent's, and those of all windowed children.
  void HandleNeeded();
  // The window, made when needed; DestroyHandle destroys it and its children's.
  IWindowPeer* Handle();
  void DestroyHandle();
  // Destroys and makes again the window, as a change of border style needs.
  void RecreateWnd();

  // Lays out the aligned children inside the client area: alTop, alBottom, alLeft,
  // alRight, then alClient, each in child order. Runs only once there is a window and
  // not while the control is being read.
  void Realign();
  // One step of the aligned layout: places control in rest as its Align says and takes its
  // room off rest (a negative size takes none). Mirrored, alLeft packs from the right end
  // and alRight from the left, for a right-to-left layout. For windows that lay out their
  // aligned children around something of their own.
  static void PlaceAligned(TControl& control, TRect& rest, bool mirrored = false);

  // Paints the control, then its visible non-windowed children over it.
  void PaintWindow(TCanvas& canvas);

  // Told by the window when the windowing system moved or resized it (a window
  // manager maximising a form): the model takes the new client size and position.
  void WindowMoved(int left, int top);
  void WindowResized(int clientWidth, int clientHeight);

  void GetChildren(const std::function<void(TComponent&)>& proc,
                   const TComponent* root) const override;
  void Loaded() override;
  void Invalidate() override;

  // The kind of native window the control asks for; Custom for those the library paints.
  virtual TWindowKind WindowKind() const { return TWindowKind::Custom; }
  // Whether the control takes the keyboard focus (buttons, radio groups); false for
  // containers such as panels.
  virtual bool TabStop() const { return false; }
  // Shown and enabled, with its parents.
  bool CanFocus() const;
  // Gives the control the keyboard focus and makes it its form's active control.
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when it
  // cannot take it.
  void SetFocus();
  // Whether the control is its form's active control while the form shows.
  bool Focused() const;
  // The graphic child at p in client coordinates (the topmost visible, enabled one), or
  // null.
  TControl* ControlAtPos(TPoint p) const;

  // Told by the window of what the user did. Each runs the handlers it leads to through
  // RunEvent, so that an exception leaving one is shown by the application.
  // A key pressed while this control has the focus; true when it was used. The key
  // goes to this control, then up through its parents to the form (KeyDown).
  bool WindowKeyDown(int key, TShiftState shift = {});
  // The mouse at p in the window's coordinates (client origin included). A press
  // goes to the graphic child under it, which then gets the moves and the release.
  // Where there is none, the control itself takes the press, and a release inside it
  // runs Click; doubleClick marks the second press of a double click, which runs DblClick
  // (of the child or the control) and leads to no second Click of the control. Native
  // controls (buttons, radio groups) report their clicks themselves (WindowClicked).
  void WindowMouseDown(TPoint p, bool doubleClick = false);
  void WindowMouseMove(TPoint p);
  void WindowMouseUp(TPoint p);
  // A native control clicked by the user (a push button): runs Click.
  void WindowClicked();
  // The window got the keyboard focus from the user: the form's active control follows.
  void WindowFocused();

  // Told by the main menu that this control shows as its menu bar (a form's menu): its
  // items changed, so the window's menu bar is built again, or the menu is being
  // destroyed, so the control shows none from now on. Controls without a menu ignore both.
  virtual void MenuChanged() {}
  virtual void MenuDestroyed() {}

 protected:
  // Handles a key that reached this control; source is the control that has the focus.
  // The default hands it to the parent; the form handles Enter, Escape and F1.
  virtual bool KeyDown(TWinControl& source, int key, TShiftState shift);
  // What the controls on a form tell it goes up through the parents as a key does: the
  // default hands it to the parent, and the form acts on it. So controls keep the form's
  // active control and give it their modal results without knowing the form's class.
  // control (this one or one on it) took the keyboard focus: the form makes it its
  // active control, unless control is the form itself.
  virtual void ControlFocused(TWinControl& control);
  // Whether control is the active control of the form while the form shows; the form
  // itself never is.
  virtual bool IsActiveControl(const TWinControl& control) const;
  // control left this one: the form forgets its active control when that is control or
  // stands on it.
  virtual void ControlRemoved(TControl& control);
  // A button chose result: the form takes it as its ModalResult.
  virtual void ModalResultChosen(TModalResult result);
  // A child came or went, or changed its place, size or visibility.
  virtual void ControlsChanged() {}
  // Shrinks the client area to where aligned children go.
  virtual void AdjustClientRect(TRect& rect) const;
  virtual void AlignControls(TRect& rect);
  // Called once the window exists, to push state that derived classes keep.
  virtual void HandleCreated() {}

  void BoundsChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void TextChanged() override;
  void CursorChanged() override;
  void HintChanged() override;
  void NotifyChildren() override;

 private:
  friend class TControl;
  // Raises EInvalidOperation when the control, windowed, would get a place in the tab
  // order beyond the last TabOrder value.
  void CheckRoomFor(const TControl& control) const;
  void InsertControl(TControl& control);
  void RemoveControl(TControl& control);
  void CreateHandle();

  // The windowed children in tab order, sorted by the orders a stored form gave once
  // the first is asked for after reading.
  const std::vector<TWinControl*>& TabList() const;
  void SortTabList() const;
  // Gives the children from that place on their place in the list as tabIndex_.
  void NumberTabList(std::size_t from) const;

  std::vector<TControl*> controls_;
  mutable std::vector<TWinControl*> tabList_;
  mutable bool tabListUnsorted_ = false;
  std::unique_ptr<IWindowPeer> peer_;
  TControl* mouseCapture_ = nullptr;  // the graphic child that got the last press
  bool clickPending_ = false;         // the control itself got the last press

  int readTabOrder_ = -1;     // the tab order a stored form gave, until loaded
  mutable int tabIndex_ = 0;  // the place in the parent's tab list, kept by the parent
  bool aligning_ = false;
};

// A control without a window of its own, painted by its parent.
class TGraphicControl : public TControl {
  LUMO_CLASS(TGraphicControl)

  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
  void Invalidate() override;

 protected:
  // Caption and hint may name the control: the parent's window hears of a change.
  void TextChanged() override;
  void HintChanged() override;
  // Tells the parent's window that the control's spoken name may have changed.
  void SpokenNameChanged();
};

}  // namespace Lumo
