// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window base. Every window of the program is one Form object that lives
// for the whole process; its own state survives Unload. Load builds the
// controls from the window's design table, marks the window loaded and runs
// the load handler; Unload runs the unload handler and destroys the controls
// once the current handler has returned. Touching a window that is not loaded
// (a control, a timer, a property) loads it first, and the code says so by
// calling touch-loading accessors. A button whose access key a menu of the
// window's menu bar has too leaves that key to the menu, as on Windows.
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/WindowRole.h"
#include "platform/window/Timer.h"

class QAbstractButton;
class QAction;
class QKeyEvent;

namespace platform {

// A Menu row without a parent is a menu of the window's menu bar; one whose
// parent is a menu is an item of it, a separator when its caption is "-".
enum class ControlKind {
  Label, Button, TextBox, Panel, Picture, Timer, Data, ComboBox, CheckBox, OptionButton, Line, Menu, ListBox,
};
enum class Align { Left, Right, Center };
enum class Border { None, FixedSingle, Thin };

struct FontSpec {
  QString family = QStringLiteral("MS Sans Serif");
  double points = 8.25;
  bool bold = true;
  bool italic = false;
};

// The font a design names. "MS Sans Serif" becomes a sans-serif with Arial's
// widths (Liberation Sans); point sizes stay.
QFont fontFor(const FontSpec& design);

// One row of a window's design table. Positions and sizes in twips, relative
// to the parent (the window, or the panel named in `parent`). A line runs
// from (left, top) to (left + width, top + height). Option buttons named as
// one control array ("Position(0)" to "Position(3)") form one group, in which
// at most one is selected.
struct ControlDesign {
  QString name;  // the objectName: "Command3", "Position(2)"
  ControlKind kind = ControlKind::Label;
  int left = 0, top = 0, width = 0, height = 0;
  QString caption;  // label and button caption, text box text
  // The other texts the window's code shows in the control, so that a check
  // of the layout can see that each of them fits it as well.
  QStringList runTimeCaptions;
  QString parent;   // the panel that holds it; empty: the window
  std::optional<FontSpec> font;  // none: the window's font
  int tabIndex = -1;
  bool visible = true;
  bool isDefault = false;  // Enter presses it
  bool isCancel = false;   // Esc presses it
  int maxLength = 0;       // text box; 0: no limit
  bool multiLine = false;  // text box
  bool scrollBar = true;   // multi-line text box: a vertical scroll bar
  bool password = false;   // text box shows '*'
  Align align = Align::Left;
  bool transparent = false;
  bool autoSize = false;   // label sizes itself to its caption
  QColor backColor;        // invalid: the toolkit's default
  QColor borderColor;      // line: its colour
  QColor foreColor;        // label text; invalid: the toolkit's default
  bool sorted = false;     // list box: keeps its items in alphabetical order
  int interval = 0;        // timer, ms
  bool enabled = true;     // timer Enabled
  QString recordSource;    // data control: the table it pages through
  QString dataSource;      // text box: the data control it is bound to
  QString dataField;       // text box: the field of the bound row it shows
  bool pastes = true;      // text box: takes the clipboard, the selection and drops
};

struct FormDesign {
  QString caption;
  Border border = Border::FixedSingle;
  bool controlBox = false;
  bool minButton = false;  // with the control box: a minimise button
  int width = 0, height = 0;  // twips
  QColor backColor = QColor(192, 192, 192);
  FontSpec font;
  bool keyPreview = false;  // keys reach the window's key handler first
  bool maximized = false;   // covers the whole desktop, every monitor
  int helpContext = 0;      // F1 opens this topic of the application's help file; 0: none
  // What the window is to the desktop. A window of the running saver has no
  // frame from a window manager: one with a caption and a fixed single border
  // shows the caption in a title strip of its own above its client area,
  // which keeps the design's size.
  WindowRole role = WindowRole::Managed;
  // The window this one belongs to, by name (a box of a dialog): to the
  // desktop it is a transient window of that one, with no taskbar entry of
  // its own. Empty: none.
  QString owner;
};

class Form {
 public:
  Form(QString name, FormDesign design, std::vector<ControlDesign> controls);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const QString& name() const { return name_; }
  bool loaded() const { return window_ != nullptr; }
  // The design table the window is built from.
  const std::vector<ControlDesign>& controlDesigns() const { return designs_; }

  // Load: no effect when loaded. Builds the window and its controls from the
  // design table (hidden: windows show themselves in their load handler),
  // marks the window loaded, then runs connectControls() and the load handler.
  // The data controls that the load handler did not refresh open after it.
  void load();
  // Unload: no effect when not loaded or already unloading. Runs the unload
  // handler, hides the window at once, stops its timers and destroys the
  // controls after the current handler. The window is unloaded even when the
  // unload handler throws; the error goes on to the caller.
  void unload();
  // End: hides and destroys without the unload handler.
  void destroyWithoutUnload();

  // Touch-loading accessors.
  QWidget* window();
  // Shows the window, brings it to the front and gives it the keyboard focus.
  void show();
  void hide();
  Timer& timer(const QString& name);
  template <class T>
  T* control(const QString& name) {
    return qobject_cast<T*>(controlWidget(name));
  }
  // A control of the design table by name, or one the window's own code
  // created with that objectName. Throws std::logic_error for an unknown name.
  QWidget* controlWidget(const QString& name);
  // A menu or menu item of the design table by name. Throws std::logic_error
  // for an unknown name.
  QAction* menuItem(const QString& name);

  // The window's caption (touch-loading).
  void setWindowCaption(const QString& text);
  QString windowCaption();

  // Window geometry and colour, in twips (touch-loading).
  int left();
  int top();
  int width();
  int height();
  void move(int left, int top);
  void setWidth(int width);
  void setHeight(int height);
  void setBackColor(const QColor& color);
  QColor backColor();

  // Control geometry in twips (touch-loading), kept in twips so that a moving
  // control does not drift with pixel rounding.
  int controlLeft(const QString& name);
  int controlTop(const QString& name);
  int controlWidth(const QString& name);
  int controlHeight(const QString& name);
  void setControlLeft(const QString& name, int left);
  void setControlTop(const QString& name, int top);
  void setControlWidth(const QString& name, int width);
  void setControlHeight(const QString& name, int height);
  // Sets a label's or button's caption, a text box's text (touch-loading). An
  // auto-sized label takes the width of its caption.
  void setCaption(const QString& name, const QString& text);
  QString caption(const QString& name);
  void setControlVisible(const QString& name, bool visible);
  void setFocusTo(const QString& name);
  // A check box's or option button's Value (touch-loading): -1 checked or
  // selected, 0 not. Setting any value but 0 checks or selects it, and an
  // option button so selected clears the others of its group; setting 0 on
  // the selected one leaves its group with none selected.
  int value(const QString& name);
  void setValue(const QString& name, int value);

  // Connects a control's click to a handler, run through guarded(): a
  // button's or option button's click, a menu item chosen, an entry chosen in
  // a combo box's list (by the user), and every change of a check box's value,
  // by the user or by the program, as the classic check box reports it. For
  // use in connectControls(): the connection goes with the controls on
  // Unload. A label or picture box with a click handler takes its presses
  // itself instead of passing them to the window's mouseDown.
  void onClick(const QString& name, std::function<void()> handler);
  // Connects a change of the monitors (one added, removed or resized) to a
  // handler, run through guarded(). For use in connectControls(), like
  // onClick(). A maximized window covers the new desktop by itself.
  void onDesktopChange(std::function<void()> handler);

  // Handlers of the window's own events, called by the toolkit. keyDown sees
  // keys sent to the window itself, and with keyPreview also the keys of the
  // focused control first: calling event->accept() keeps the key from it.
  virtual void formLoad() {}
  virtual void formUnload() {}
  virtual void formActivate() {}
  virtual void keyDown(QKeyEvent* /*event*/) {}
  virtual void mouseDown(int /*xTwips*/, int /*yTwips*/) {}
  virtual void mouseMove(int /*xTwips*/, int /*yTwips*/) {}

 protected:
  // Connects the controls' events (clicks, timer ticks) to the handlers;
  // runs after the controls are built, before the load handler.
  virtual void connectControls() {}

 private:
  struct Built;
  struct Rect;
  void build();
  void buildControl(QWidget* client, const ControlDesign& design);
  void buildMenu(const ControlDesign& design);
  void joinOptionGroup(const ControlDesign& design);
  void yieldMnemonicToMenuBar(QAbstractButton* button);
  void linkLabelsAndTabOrder();
  void bindDataControls();
  void openDataControls();
  void placeControl(const QString& name);
  void placeWindow();
  void belongToOwner();
  void coverDesktop();
  void recoverDesktop();
  void fitLabel(const QString& name);
  // The check box or option button of that name; throws for any other.
  QAbstractButton* checkable(const QString& name);
  // Loads when needed; throws when the window unloaded itself while loading.
  Built& built();
  Rect& controlRect(const QString& name);
  const ControlDesign* designOf(const QString& name) const;
  // Hides the window, stops its timers and destroys it after the current
  // handler; the window counts as unloaded from here on.
  void tearDown();

  QString name_;
  FormDesign design_;
  std::vector<ControlDesign> designs_;
  QPointer<QWidget> window_;
  std::unique_ptr<Built> built_;
  bool unloading_ = false;
};

// The registry by which main/ reaches windows without linking them. A window
// leaves it when it is destroyed. Registering a second window under a name in
// use throws std::logic_error, as does asking for a name not registered.
void registerForm(Form& form);
Form& form(const QString& name);
// Every registered window (End closes them all).
std::vector<Form*> registeredForms();
// True when a window of that name is registered.
bool isRegistered(const QString& name);

}  // namespace platform
