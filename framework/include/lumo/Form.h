#pragma once

#include <optional>

#include <lumo/Controls.h>
#include <lumo/ModalResult.h>

namespace Lumo {

class TMainMenu;
class TButton;

// Where a form opens.
enum TPosition : std::uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter
};
// How a form's window shows: normal, minimised or maximised.
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
// A form's frame: bsNone and bsSingle as TBorderStyle, then a sizing frame and a fixed
// dialog frame.
enum TFormBorderStyle : std::uint8_t {};
constexpr TFormBorderStyle fbsNone{0};
constexpr TFormBorderStyle fbsSingle{1};
constexpr TFormBorderStyle bsSizeable{2};
constexpr TFormBorderStyle bsDialog{3};

// The type information of TPosition, TWindowState and TFormBorderStyle.
extern const TOrdType PositionType;
extern const TOrdType WindowStateType;
extern const TOrdType FormBorderStyleType;

// A top-level window and the root of a stored form. Width and Height are the outer
// size; the client area lies inside the frame (3 pixels for bsSizeable, 4 for bsDialog,
// 1 for bsSingle, none for bsNone), a 19-pixel caption bar (none for bsNone) and, with a
// menu, a 19-pixel menu bar. A new form is hidden, 435 × 300 pixels, clBtnFace, with
// the "System" font.
class TForm : public TWinControl {
  LUMO_CLASS(TForm)

  explicit TForm(TComponent* owner);
  ~TForm() override;

  TWindowKind WindowKind() const override { return TWindowKind::Form; }
  TForm* ParentForm() const override { return const_cast<TForm*>(this); }
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  // Fills the client area with the form's colour.
  void Paint(TCanvas& canvas) override;
  // A dialog with bsDialog, a window otherwise, named by its caption.
  TAccessibleRole AccessibleRole() const override;
  // The client size; writing it sets the outer size around it. While the form is
  // read, the size is applied once reading ends, around the frame read by then.
  // ERangeError when the outer size would fall outside -32768..32767.
  int GetClientWidth() const { return ClientWidth(); }
  void SetClientWidth(int value);
  int GetClientHeight() const { return ClientHeight(); }
  void SetClientHeight(int value);

  TPosition GetPosition() const { return position_; }  // poDesigned
  void SetPosition(TPosition value) { position_ = value; }
  TWindowState GetWindowState() const { return windowState_; }  // wsNormal
  void SetWindowState(TWindowState value);
  // Changing the frame keeps the outer size; the client area follows.
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }  // bsSizeable
  void SetBorderStyle(TFormBorderStyle value);
  // The form's menu bar; null for none.
  TMainMenu* GetMenu() const { return menu_; }
  void SetMenu(TMainMenu* value);
  // The control that has the focus while the form shows (or gets it when it shows).
  TWinControl* GetActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* value);
  // Screen resolution and form-font text height the layout was designed for. Both are
  // stored only when they were read from a stored form; otherwise they are this
  // screen's: 96 and the text height of the form's font.
  int GetPixelsPerInch() const;
  void SetPixelsPerInch(int value);
  int GetTextHeight() const;
  void SetTextHeight(int value);

  // Creates the window when needed and shows it. On the first showing a form with
  // poScreenCenter is centred on the screen (not above or left of its top left).
  void Show();
  // Hides the form's window.
  void Hide() { SetVisible(false); }
  // Closes the form: a modal one ends its loop with mrCancel unless a result is set;
  // another is hidden, and when it is the application's main form the program ends.
  void Close();
  // Shows the form and handles messages until ModalResult is set, then hides it and
  // returns the result. The form is not freed. EInvalidOperation "Cannot make a visible
  // window modal" when it already shows.
  TModalResult ShowModal();
  // The result that ends ShowModal, mrNone while none is set; whether ShowModal runs.
  TModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }
  bool Modal() const { return modal_; }

  // Told by the window: the user asked to close it (the window menu, the close box).
  void WindowCloseRequested();
  // Told by the window: it became the active window, the one the user works in.
  void WindowActivated();
  // Told by the menu: its items changed, so the window's menu bar is built again; or it
  // is being destroyed, and the form shows no menu from now on.
  void MenuChanged() override;
  void MenuDestroyed() override;

  void Loaded() override;

 protected:
  // Non-client sizes in pixels.
  virtual int FrameWidth() const;
  virtual int CaptionHeight() const;
  int MenuHeight() const;

  bool KeyDown(TWinControl& source, int key, TShiftState shift) override;
  void ControlFocused(TWinControl& control) override;
  bool IsActiveControl(const TWinControl& control) const override;
  void ControlRemoved(TControl& control) override;
  void ModalResultChosen(TModalResult result) override;
  void HandleCreated() override;
  void VisibleChanged() override;
  void Notification(TComponent& component, TOperation operation) override;

 private:
  // Sets the outer size from a client size, with the frame in force now.
  void ApplyClientSize(std::optional<int> width, std::optional<int> height);
  // Raises ERangeError, naming the client size, when the outer size that it gives leaves
  // the range of Width or Height.
  void CheckOuterSize(std::string_view client, int clientValue, std::string_view outer,
                      int outerValue) const;
  void FocusActiveControl();
  // The window this form stands over while it shows: the active form's for a dialog
  // (bsDialog) or a modal form, none for others.
  IWindowPeer* OwnerWindow() const;
  // Joins the front of the forms in the order they were last active, or leaves them.
  void MakeActive();
  void LeaveActiveOrder();
  TButton* FindButton(bool isDefault) const;
  static bool ClientSizeStored(const TObject& o);
  static bool FormSizeStored(const TObject& o);
  static bool PixelsPerInchStored(const TObject& o);
  static bool TextHeightStored(const TObject& o);

  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TMainMenu* menu_ = nullptr;
  TWinControl* activeControl_ = nullptr;
  std::optional<int> pixelsPerInch_;
  std::optional<int> textHeight_;
  std::optional<int> loadingClientWidth_;
  std::optional<int> loadingClientHeight_;
  bool positioned_ = false;
  bool modal_ = false;
  TModalResult modalResult_ = mrNone;
  // The links of the forms that show, most recently active first.
  TForm* activePrevious_ = nullptr;
  TForm* activeNext_ = nullptr;
  bool inActiveOrder_ = false;
  friend TForm* ActiveForm();
};

// The form the user works in: of the forms that show, the one most recently shown or
// activated; null when none shows.
TForm* ActiveForm();
// The window that dialogs and message boxes stand over: the active form's; null when no
// form shows.
IWindowPeer* DialogOwner();

}  // namespace Lumo
