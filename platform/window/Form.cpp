// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Form.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "platform/Services.h"
#include "platform/desktop/TaskbarEntry.h"
#include "platform/window/Controls.h"
#include "platform/window/DataControl.h"
#include "platform/window/Dispatch.h"
#include "platform/window/FormWidget.h"
#include "platform/window/LineTextBox.h"
#include "platform/window/OptionButton.h"
#include "platform/window/PasteRefusal.h"
#include "platform/window/Twips.h"

namespace platform {

struct Form::Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// What Load builds and Unload throws away. Geometry stays in twips here and
// becomes pixels only when a widget is placed.
struct Form::Built {
  Rect window;
  QColor backColor;
  std::map<QString, QPointer<QWidget>> controls;
  std::map<QString, Rect> geometry;
  std::map<QString, QPointer<Timer>> timers;
  // With a menu bar the controls lie in a client area below it; without one
  // the client area is the window itself.
  QPointer<QMenuBar> menuBar;
  QPointer<QWidget> client;
  std::map<QString, QPointer<QMenu>> menus;
  std::map<QString, QPointer<QAction>> menuItems;
  std::map<QString, QPointer<QButtonGroup>> optionGroups;
};

namespace {

std::vector<Form*>& registry() {
  static std::vector<Form*> forms;
  return forms;
}

std::logic_error misuse(const QString& what) { return std::logic_error(what.toStdString()); }

}  // namespace

// The windows' sizes were made for Helvetica and Arial widths; a wider
// sans-serif such as DejaVu Sans would wrap or cut their captions. Liberation
// Sans has Arial's metrics; the others keep them too, and "Arial" lets the
// font configuration pick whatever it has as Arial's metric alias.
QFont fontFor(const FontSpec& design) {
  QFont font;
  if (design.family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
  } else {
    font.setFamily(design.family);
  }
  font.setPointSizeF(design.points);
  font.setBold(design.bold);
  font.setItalic(design.italic);
  return font;
}

namespace {

// A window with an owner is a dialog of it to the desktop: only a dialog's
// owner is named to the window manager.
Qt::WindowFlags windowFlagsFor(const FormDesign& design) {
  const Qt::WindowFlags type = design.owner.isEmpty() ? Qt::Window : Qt::Dialog;
  if (runsTheSaver(design.role) || design.maximized || design.border != Border::FixedSingle) {
    return type | Qt::FramelessWindowHint;
  }
  Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (design.controlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (design.controlBox && design.minButton) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

void fillBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  if (!color.isValid()) return;
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(role == QPalette::Window);
}

Qt::Alignment alignmentFor(Align align) {
  switch (align) {
    case Align::Right:
      return Qt::AlignRight | Qt::AlignTop;
    case Align::Center:
      return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

QLabel* makeLabel(QWidget* parent, const ControlDesign& design) {
  auto* label = new QLabel(design.caption, parent);
  label->setTextFormat(Qt::PlainText);
  // A label is no target of the mouse: presses go on to the window.
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setAlignment(alignmentFor(design.align));
  label->setWordWrap(!design.autoSize);
  if (!design.transparent) fillBackground(label, QPalette::Window, design.backColor);
  if (design.foreColor.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, design.foreColor);
    label->setPalette(palette);
  }
  return label;
}

QWidget* makeTextBox(QWidget* parent, const ControlDesign& design) {
  if (design.multiLine) {
    auto* box = new MultiLineTextBox(parent);
    if (!design.scrollBar) box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setMaxLength(design.maxLength);
    box->setText(design.caption);
    fillBackground(box, QPalette::Base, design.backColor);
    return box;
  }
  auto* box = new LineTextBox(design.caption, parent);
  box->setCharacterLimit(design.maxLength);
  if (design.password) {
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  }
  fillBackground(box, QPalette::Base, design.backColor);
  return box;
}

QWidget* makeWidget(QWidget* parent, const ControlDesign& design) {
  switch (design.kind) {
    case ControlKind::Label:
      return makeLabel(parent, design);
    case ControlKind::Button: {
      auto* button = new QPushButton(design.caption, parent);
      button->setDefault(design.isDefault);
      fillBackground(button, QPalette::Button, design.backColor);
      return button;
    }
    case ControlKind::TextBox: {
      QWidget* box = makeTextBox(parent, design);
      if (!design.pastes) refusePaste(box);
      return box;
    }
    case ControlKind::Panel: {
      auto* panel = new Panel3D(parent);
      fillBackground(panel, QPalette::Window, design.backColor);
      return panel;
    }
    case ControlKind::Picture: {
      auto* picture = new PictureBox(parent);
      if (design.backColor.isValid()) picture->setBackColor(design.backColor);
      return picture;
    }
    case ControlKind::Data: {
      auto* data = new DataControl(parent);
      data->setCaption(design.caption);
      data->setRecordSource(design.recordSource);
      return data;
    }
    case ControlKind::ComboBox: {
      auto* combo = new ComboBox(parent);
      fillBackground(combo, QPalette::Base, design.backColor);
      return combo;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(design.caption, parent);
    case ControlKind::OptionButton:
      return new OptionButton(design.caption, parent);
    case ControlKind::Line:
      return new LineControl(parent, design.borderColor.isValid() ? design.borderColor : QColor(Qt::black));
    case ControlKind::ListBox:
      return new ListBox(parent, design.sorted);
    case ControlKind::Timer:
    case ControlKind::Menu:
      break;
  }
  return nullptr;
}

// A passive control's click (a label, a picture box): a left press and
// release on it.
class PressClick : public QObject {
 public:
  PressClick(QWidget* control, std::function<void()> handler) : QObject(control), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const bool inside = static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
    if (event->type() == QEvent::MouseButtonRelease && inside) handler_();
    return true;
  }

 private:
  std::function<void()> handler_;
};

bool takesFocus(const ControlDesign& design) {
  switch (design.kind) {
    case ControlKind::Button:
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ListBox:
      return true;
    default:
      return false;
  }
}

// "Position(2)" belongs to the control array "Position".
QString arrayName(const QString& controlName) {
  const qsizetype paren = controlName.indexOf(QLatin1Char('('));
  return paren < 0 ? controlName : controlName.left(paren);
}

// As in a classic option group, Tab stops at the selected button only (at
// the first one while none is selected); the arrow keys move within the
// group, and a click still gives any of them the focus.
void keepOneTabStop(QButtonGroup* group) {
  const QList<QAbstractButton*> buttons = group->buttons();
  QAbstractButton* stop = group->checkedButton() ? group->checkedButton() : buttons.value(0);
  for (QAbstractButton* button : buttons) button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool hasMenu(const std::vector<ControlDesign>& designs) {
  return std::any_of(designs.begin(), designs.end(),
                     [](const ControlDesign& design) { return design.kind == ControlKind::Menu; });
}

}  // namespace

Form::Form(QString name, FormDesign design, std::vector<ControlDesign> controls)
    : name_(std::move(name)), design_(std::move(design)), designs_(std::move(controls)) {}

Form::~Form() {
  auto& forms = registry();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (!window_) return;
  static_cast<FormWidget*>(window_.data())->detach();
  // Widgets may only be destroyed while the application exists.
  if (QCoreApplication::instance()) delete window_.data();
}

void Form::load() {
  if (loaded()) return;
  build();
  connectControls();
  formLoad();
  openDataControls();
}

void Form::unload() {
  if (!loaded() || unloading_) return;
  unloading_ = true;
  try {
    formUnload();
  } catch (...) {
    unloading_ = false;
    tearDown();
    throw;
  }
  unloading_ = false;
  tearDown();
}

void Form::destroyWithoutUnload() { tearDown(); }

void Form::tearDown() {
  if (!window_) return;
  auto* widget = static_cast<FormWidget*>(window_.data());
  widget->detach();
  widget->hide();
  for (auto& [name, timer] : built_->timers) {
    if (timer) timer->setEnabled(false);
  }
  // The dying widget keeps no name that a search for the window could find,
  // and hears of no change of the monitors.
  widget->setObjectName(QString());
  QObject::disconnect(services().monitors.get(), nullptr, widget, nullptr);
  widget->deleteLater();
  window_ = nullptr;
  built_.reset();
}

void Form::build() {
  const bool ownFrame = runsTheSaver(design_.role) && design_.border == Border::FixedSingle;
  auto widget = std::make_unique<FormWidget>(*this, design_.keyPreview, design_.border == Border::Thin || ownFrame,
                                             design_.helpContext);
  widget->setObjectName(name_);
  widget->setWindowFlags(windowFlagsFor(design_));
  widget->setWindowTitle(design_.caption);
  widget->setFont(fontFor(design_.font));
  if (ownFrame && !design_.caption.isEmpty()) widget->setTitleStrip(design_.caption);
  fillBackground(widget.get(), QPalette::Window, design_.backColor);
  services().windows->adopt(widget.get(), design_.role);

  built_ = std::make_unique<Built>();
  built_->backColor = design_.backColor;
  if (design_.maximized) {
    coverDesktop();
    QObject::connect(services().monitors.get(), &Monitors::changed, widget.get(),
                     [this] { guarded([this] { recoverDesktop(); }); });
  } else {
    built_->window = {0, 0, design_.width, design_.height};
  }
  if (hasMenu(designs_)) {
    built_->menuBar = new QMenuBar(widget.get());
    built_->menuBar->setNativeMenuBar(false);
  }
  built_->client = hasMenu(designs_) || widget->titleStripHeight() > 0 ? new QWidget(widget.get()) : widget.get();
  for (const ControlDesign& design : designs_) {
    if (design.kind == ControlKind::Menu) {
      buildMenu(design);
    } else {
      buildControl(built_->client, design);
    }
  }
  widget->setClient(built_->client);
  window_ = widget.release();
  for (auto& [name, control] : built_->controls) {
    if (auto* button = qobject_cast<QAbstractButton*>(control.data())) yieldMnemonicToMenuBar(button);
  }
  linkLabelsAndTabOrder();
  bindDataControls();
  for (const ControlDesign& design : designs_) {
    if (design.autoSize) fitLabel(design.name);
  }
  placeWindow();
}

void Form::buildControl(QWidget* client, const ControlDesign& design) {
  if (design.kind == ControlKind::Timer) {
    auto* timer = new Timer(client, design.interval, design.enabled);
    timer->setObjectName(design.name);
    built_->timers[design.name] = timer;
    return;
  }
  QWidget* parent = client;
  if (!design.parent.isEmpty()) {
    auto found = built_->controls.find(design.parent);
    if (found == built_->controls.end()) {
      throw misuse(name_ + QStringLiteral(": the panel ") + design.parent +
                   QStringLiteral(" must come before ") + design.name);
    }
    parent = found->second;
  }
  QWidget* widget = makeWidget(parent, design);
  widget->setObjectName(design.name);
  if (design.font) widget->setFont(fontFor(*design.font));
  if (!design.visible) widget->hide();
  built_->controls[design.name] = widget;
  built_->geometry[design.name] = {design.left, design.top, design.width, design.height};
  placeControl(design.name);
  if (design.kind == ControlKind::OptionButton) joinOptionGroup(design);

  auto* owner = static_cast<FormWidget*>(client->window());
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    if (design.isDefault) owner->setDefaultButton(button);
    if (design.isCancel) owner->setCancelButton(button);
  }
}

void Form::buildMenu(const ControlDesign& design) {
  if (design.parent.isEmpty()) {
    QMenu* menu = built_->menuBar->addMenu(design.caption);
    // A menu drops down as a window of its own, which takes no font from
    // the window it belongs to by itself.
    menu->setFont(fontFor(design_.font));
    menu->setObjectName(design.name);
    menu->menuAction()->setObjectName(design.name);
    built_->menus[design.name] = menu;
    built_->menuItems[design.name] = menu->menuAction();
    return;
  }
  auto found = built_->menus.find(design.parent);
  if (found == built_->menus.end()) {
    throw misuse(name_ + QStringLiteral(": the menu ") + design.parent + QStringLiteral(" must come before ") +
                 design.name);
  }
  QAction* item = design.caption == QLatin1String("-") ? found->second->addSeparator()
                                                        : found->second->addAction(design.caption);
  item->setObjectName(design.name);
  built_->menuItems[design.name] = item;
}

// As on Windows, a menu of the menu bar has its access key before a button
// with the same one: "&Options" opens with Alt+O, and the button "&OK" keeps
// its underlined O but takes Enter and clicks only.
void Form::yieldMnemonicToMenuBar(QAbstractButton* button) {
  if (!built_->menuBar) return;
  const QKeySequence key = QKeySequence::mnemonic(button->text());
  if (key.isEmpty()) return;
  const QList<QAction*> menus = built_->menuBar->actions();
  const bool taken = std::any_of(menus.begin(), menus.end(),
                                 [&](const QAction* menu) { return QKeySequence::mnemonic(menu->text()) == key; });
  if (taken) button->setShortcut(QKeySequence());
}

// An exclusive group lets the user select one button but never none; the
// program clears a group by lifting the exclusivity for a moment (setValue).
void Form::joinOptionGroup(const ControlDesign& design) {
  QPointer<QButtonGroup>& group = built_->optionGroups[arrayName(design.name)];
  if (!group) {
    group = new QButtonGroup(built_->client);
    QButtonGroup* made = group;
    QObject::connect(made, &QButtonGroup::buttonToggled, made, [made] { keepOneTabStop(made); });
  }
  group->addButton(static_cast<QRadioButton*>(built_->controls.at(design.name).data()));
  keepOneTabStop(group);
}

// A label's mnemonic moves the focus to the control that follows it in the tab
// order (or, without a tab index, in the design table). A label needs a buddy
// to show its mnemonic at all; without a control to follow it is its own.
void Form::linkLabelsAndTabOrder() {
  std::vector<const ControlDesign*> focusable;
  for (const ControlDesign& design : designs_) {
    if (takesFocus(design) && design.tabIndex >= 0) focusable.push_back(&design);
  }
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](const ControlDesign* a, const ControlDesign* b) { return a->tabIndex < b->tabIndex; });

  for (auto it = designs_.begin(); it != designs_.end(); ++it) {
    if (it->kind != ControlKind::Label) continue;
    const ControlDesign* next = nullptr;
    if (it->tabIndex >= 0) {
      auto after = std::find_if(focusable.begin(), focusable.end(),
                                [&](const ControlDesign* d) { return d->tabIndex > it->tabIndex; });
      if (after != focusable.end()) next = *after;
    } else {
      auto after = std::find_if(std::next(it), designs_.end(), takesFocus);
      if (after != designs_.end()) next = &*after;
    }
    auto* label = static_cast<QLabel*>(built_->controls.at(it->name).data());
    label->setBuddy(next ? built_->controls.at(next->name).data() : label);
  }

  for (std::size_t i = 1; i < focusable.size(); ++i) {
    QWidget::setTabOrder(built_->controls.at(focusable[i - 1]->name), built_->controls.at(focusable[i]->name));
  }
  auto first = std::find_if(focusable.begin(), focusable.end(), [](const ControlDesign* d) { return d->visible; });
  if (first != focusable.end()) built_->controls.at((*first)->name)->setFocus();
}

void Form::bindDataControls() {
  for (const ControlDesign& design : designs_) {
    if (design.dataSource.isEmpty()) continue;
    auto found = built_->controls.find(design.dataSource);
    auto* data = found == built_->controls.end() ? nullptr : qobject_cast<DataControl*>(found->second.data());
    if (!data) throw misuse(name_ + QStringLiteral(": ") + design.name + QStringLiteral(" is bound to ") +
                            design.dataSource + QStringLiteral(", which is no data control"));
    data->bind(built_->controls.at(design.name), design.dataField);
  }
}

// As the classic toolkit does, a data control opens its record set once the
// window's load handler has set it up.
void Form::openDataControls() {
  if (!built_) return;
  for (auto& [name, widget] : built_->controls) {
    auto* data = qobject_cast<DataControl*>(widget.data());
    if (data && !data->isOpen()) data->refresh();
  }
}

void Form::coverDesktop() {
  const QRect desktop = desktopTwips();
  built_->window = {desktop.x(), desktop.y(), desktop.width(), desktop.height()};
}

// A window being destroyed after Unload still hears of a change.
void Form::recoverDesktop() {
  if (!built_) return;
  coverDesktop();
  placeWindow();
}

// A title strip and a menu bar lie above the window's twips, the strip on
// top: the client area keeps the size the design gives the window.
void Form::placeWindow() {
  const Rect& r = built_->window;
  const int stripHeight = static_cast<FormWidget*>(window_.data())->titleStripHeight();
  const int menuHeight = built_->menuBar ? built_->menuBar->sizeHint().height() : 0;
  const QSize client(twipsToPixelsX(r.width), twipsToPixelsY(r.height));
  if (built_->menuBar) built_->menuBar->setGeometry(0, stripHeight, client.width(), menuHeight);
  if (built_->client != window_) {
    built_->client->setGeometry(0, stripHeight + menuHeight, client.width(), client.height());
  }
  const QSize size(client.width(), client.height() + stripHeight + menuHeight);
  if (design_.border == Border::FixedSingle && !design_.maximized) {
    window_->setFixedSize(size);
  } else {
    window_->resize(size);
  }
  window_->move(twipsToPixelsX(r.left), twipsToPixelsY(r.top));
}

// A line's box is at least one pixel across each way, so that it shows.
void Form::placeControl(const QString& name) {
  const Rect& r = built_->geometry.at(name);
  QWidget* widget = built_->controls.at(name);
  const int least = qobject_cast<LineControl*>(widget) ? 1 : 0;
  widget->setGeometry(twipsToPixelsX(r.left), twipsToPixelsY(r.top), std::max(least, twipsToPixelsX(r.width)),
                      std::max(least, twipsToPixelsY(r.height)));
  if (auto* box = qobject_cast<QLineEdit*>(widget)) fitTextBoxFrame(box);
}

void Form::fitLabel(const QString& name) {
  auto* label = qobject_cast<QLabel*>(built_->controls.at(name).data());
  if (!label) return;
  built_->geometry.at(name).width = pixelsToTwipsX(label->sizeHint().width());
  placeControl(name);
}

Form::Built& Form::built() {
  load();
  if (!built_) throw misuse(name_ + QStringLiteral(" was unloaded by its own load handler"));
  return *built_;
}

const ControlDesign* Form::designOf(const QString& name) const {
  for (const ControlDesign& design : designs_) {
    if (design.name == name) return &design;
  }
  return nullptr;
}

QWidget* Form::window() {
  load();
  return window_;
}

// Showing a window brings it to the front with the keyboard focus, even when
// it is shown already, as a classic form's Show does: without a window
// manager nobody else would give an ordinary window the focus.
void Form::show() {
  load();
  if (!window_) return;
  belongToOwner();
  window_->show();
  services().windows->activate(window_);
}

// The desktop learns of the owner as the window is shown.
void Form::belongToOwner() {
  if (design_.owner.isEmpty()) return;
  window_->winId();
  if (!window_->isVisible()) keepOffTaskbar(window_);
  if (!isRegistered(design_.owner) || !form(design_.owner).loaded()) return;
  QWidget* owner = form(design_.owner).window();
  owner->winId();
  window_->windowHandle()->setTransientParent(owner->windowHandle());
}

void Form::hide() {
  load();
  if (window_) window_->hide();
}

Timer& Form::timer(const QString& name) {
  Built& b = built();
  auto found = b.timers.find(name);
  if (found == b.timers.end() || !found->second) throw misuse(name_ + QStringLiteral(" has no timer ") + name);
  return *found->second;
}

QWidget* Form::controlWidget(const QString& name) {
  Built& b = built();
  auto found = b.controls.find(name);
  if (found != b.controls.end() && found->second) return found->second;
  if (auto* made = window_->findChild<QWidget*>(name)) return made;
  throw misuse(name_ + QStringLiteral(" has no control ") + name);
}

QAction* Form::menuItem(const QString& name) {
  Built& b = built();
  auto found = b.menuItems.find(name);
  if (found == b.menuItems.end() || !found->second) throw misuse(name_ + QStringLiteral(" has no menu ") + name);
  return found->second;
}

// A control the window's own code created is measured where it stands the
// first time its geometry is used.
Form::Rect& Form::controlRect(const QString& name) {
  Built& b = built();
  auto found = b.geometry.find(name);
  if (found != b.geometry.end()) return found->second;
  QWidget* widget = controlWidget(name);
  b.controls[name] = widget;
  const QRect px = widget->geometry();
  return b.geometry[name] = {pixelsToTwipsX(px.x()), pixelsToTwipsY(px.y()), pixelsToTwipsX(px.width()),
                             pixelsToTwipsY(px.height())};
}

void Form::setWindowCaption(const QString& text) { window()->setWindowTitle(text); }

QString Form::windowCaption() { return window()->windowTitle(); }

int Form::left() { return built().window.left; }
int Form::top() { return built().window.top; }
int Form::width() { return built().window.width; }
int Form::height() { return built().window.height; }

void Form::move(int left, int top) {
  Built& b = built();
  b.window.left = left;
  b.window.top = top;
  placeWindow();
}

void Form::setWidth(int width) {
  built().window.width = width;
  placeWindow();
}

void Form::setHeight(int height) {
  built().window.height = height;
  placeWindow();
}

void Form::setBackColor(const QColor& color) {
  built().backColor = color;
  fillBackground(window_, QPalette::Window, color);
}

QColor Form::backColor() { return built().backColor; }

int Form::controlLeft(const QString& name) { return controlRect(name).left; }
int Form::controlTop(const QString& name) { return controlRect(name).top; }
int Form::controlWidth(const QString& name) { return controlRect(name).width; }
int Form::controlHeight(const QString& name) { return controlRect(name).height; }

void Form::setControlLeft(const QString& name, int left) {
  controlRect(name).left = left;
  placeControl(name);
}

void Form::setControlTop(const QString& name, int top) {
  controlRect(name).top = top;
  placeControl(name);
}

void Form::setControlWidth(const QString& name, int width) {
  controlRect(name).width = width;
  placeControl(name);
}

void Form::setControlHeight(const QString& name, int height) {
  controlRect(name).height = height;
  placeControl(name);
}

void Form::setCaption(const QString& name, const QString& text) {
  QWidget* widget = controlWidget(name);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
    const ControlDesign* design = designOf(name);
    if (design && design->autoSize) fitLabel(name);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
    yieldMnemonicToMenuBar(button);
  } else if (auto* combo = qobject_cast<ComboBox*>(widget)) {
    combo->setText(text);
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    line->setText(text);
  } else if (auto* box = qobject_cast<MultiLineTextBox*>(widget)) {
    box->setText(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    plain->setPlainText(text);
  } else if (auto* data = qobject_cast<DataControl*>(widget)) {
    data->setCaption(text);
  } else {
    throw misuse(name_ + QStringLiteral(": ") + name + QStringLiteral(" has no caption"));
  }
}

QString Form::caption(const QString& name) {
  QWidget* widget = controlWidget(name);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* combo = qobject_cast<ComboBox*>(widget)) return combo->text();
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->toPlainText();
  if (auto* data = qobject_cast<DataControl*>(widget)) return data->caption();
  throw misuse(name_ + QStringLiteral(": ") + name + QStringLiteral(" has no caption"));
}

void Form::setControlVisible(const QString& name, bool visible) { controlWidget(name)->setVisible(visible); }

void Form::setFocusTo(const QString& name) { controlWidget(name)->setFocus(); }

QAbstractButton* Form::checkable(const QString& name) {
  auto* box = qobject_cast<QAbstractButton*>(controlWidget(name));
  if (!box || !box->isCheckable()) throw misuse(name_ + QStringLiteral(": ") + name + QStringLiteral(" has no value"));
  return box;
}

int Form::value(const QString& name) { return checkable(name)->isChecked() ? -1 : 0; }

void Form::setValue(const QString& name, int value) {
  QAbstractButton* box = checkable(name);
  QButtonGroup* group = box->group();
  if (value == 0 && group && group->exclusive()) {
    group->setExclusive(false);
    box->setChecked(false);
    group->setExclusive(true);
    return;
  }
  box->setChecked(value != 0);
}

void Form::onClick(const QString& name, std::function<void()> handler) {
  auto run = [handler = std::move(handler)] { guarded(handler); };
  Built& b = built();
  if (auto found = b.menuItems.find(name); found != b.menuItems.end() && found->second) {
    QAction* item = found->second;
    QObject::connect(item, &QAction::triggered, item, run);
    return;
  }
  QWidget* widget = controlWidget(name);
  if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    QObject::connect(check, &QCheckBox::toggled, check, run);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QObject::connect(button, &QAbstractButton::clicked, button, run);
  } else if (auto* combo = qobject_cast<ComboBox*>(widget)) {
    QObject::connect(combo, &QComboBox::activated, combo, run);
  } else if (qobject_cast<QLabel*>(widget) || qobject_cast<PictureBox*>(widget)) {
    widget->installEventFilter(new PressClick(widget, std::move(run)));
  } else {
    throw misuse(name_ + QStringLiteral(": ") + name + QStringLiteral(" cannot be clicked"));
  }
}

void Form::onDesktopChange(std::function<void()> handler) {
  QObject::connect(services().monitors.get(), &Monitors::changed, window(),
                   [handler = std::move(handler)] { guarded(handler); });
}

void registerForm(Form& form) {
  auto& forms = registry();
  for (Form* known : forms) {
    if (known == &form) return;
    if (known->name() == form.name()) {
      throw misuse(QStringLiteral("a window named ") + form.name() + QStringLiteral(" is registered already"));
    }
  }
  forms.push_back(&form);
}

Form& form(const QString& name) {
  for (Form* known : registry()) {
    if (known->name() == name) return *known;
  }
  throw misuse(QStringLiteral("no window named ") + name + QStringLiteral(" is registered"));
}

std::vector<Form*> registeredForms() { return registry(); }

bool isRegistered(const QString& name) {
  const auto& forms = registry();
  return std::any_of(forms.begin(), forms.end(), [&](const Form* known) { return known->name() == name; });
}

}  // namespace platform
