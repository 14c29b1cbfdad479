// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>

#include "platform/Services.h"
#include "platform/window/ClassicLook.h"
#include "platform/window/MessageBoxes.h"
#include "platform/window/TitleStrip.h"

namespace platform {

namespace {

// A message box over a window of the running saver is one of them: no window
// manager frames it, so it draws its title and a border itself, and it sits
// over its window or, over the blank screen or the strip (which span every
// monitor), in the middle of the primary monitor.
class SaverMessageBox : public QMessageBox {
 public:
  SaverMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* owner,
                  bool overDialog, WindowRole role)
      : QMessageBox(icon, title, text, buttons, owner), overDialog_(overDialog) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setContentsMargins(1, titleStripHeight(font()), 1, 1);
    services().windows->adopt(this, role);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMessageBox::paintEvent(event);
    QPainter painter(this);
    paintTitleStrip(painter, QRect(0, 0, width(), titleStripHeight(font())), windowTitle());
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

  // The box has its size once the message box has laid itself out.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QRect over = overDialog_ ? parentWidget()->frameGeometry() : services().monitors->primary();
    move(over.center() - rect().center());
  }

 private:
  bool overDialog_;
};

// The window the box belongs to: the modal or active one, or else the
// running saver's window that comes highest.
QWidget* ownerWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* owner = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    const WindowRole role = services().windows->roleOf(window);
    if (runsTheSaver(role) && (!owner || role > services().windows->roleOf(owner))) owner = window;
  }
  return owner;
}

class DesktopMessageBoxes : public MessageBoxes {
 public:
  // A box of the run that comes up while nothing holds the input (the run
  // cannot start) holds it itself until answered: no other program's window
  // takes a key meanwhile, and the person can read it and press OK.
  int show(const QString& text, int flags, const QString& title) override {
    // The owner may go while the box is up (a time-out unloads it), and
    // takes the box along.
    QPointer<QMessageBox> box = boxOver(ownerWindow(), text, flags, buttonsFor(flags), title, WindowRole::MessageBox);
    InputLock& lock = *services().inputLock;
    const bool holdsInput = runsTheSaver(services().windows->roleOf(box)) && !lock.wanted();
    if (holdsInput) lock.lock(box, nullptr);
    const int answer = box->exec();
    if (holdsInput) lock.unlock();
    delete box;
    switch (answer) {
      case QMessageBox::Yes:
        return IDYES;
      case QMessageBox::No:
        return IDNO;
      default:
        return (flags & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
    }
  }

  // Over a window of the running saver the box takes no focus: it does not
  // wait, and keys go on reaching the run.
  void notify(const QString& text, int flags, const QString& title, QWidget* owner) override {
    QMessageBox* box = boxOver(owner, text, flags, QMessageBox::Ok, title, WindowRole::Notice);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
  }

 private:
  // A box of the running saver's over one of its windows, or over none while
  // the saver runs; a box that stays on top over a window that does.
  static QMessageBox* boxOver(QWidget* owner, const QString& text, int flags, QMessageBox::StandardButtons buttons,
                              const QString& title, WindowRole saverRole) {
    const WindowRole role = services().windows->roleOf(owner);
    QMessageBox* box = nullptr;
    if (runsTheSaver(role) || services().windows->runMode()) {
      box = new SaverMessageBox(iconFor(flags), title, text, buttons, owner,
                                role == WindowRole::Dialog || role == WindowRole::MessageBox, saverRole);
    } else {
      box = new QMessageBox(iconFor(flags), title, text, buttons, owner);
      // A title and a close button, never a minimise or maximise button.
      box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
      if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      }
    }
    box->setTextFormat(Qt::PlainText);
    box->setFont(dialogFont());
    return box;
  }

  static QMessageBox::Icon iconFor(int flags) {
    switch (flags & 0xF0) {
      case MB_ICONSTOP:
        return QMessageBox::Critical;
      case MB_ICONQUESTION:
        return QMessageBox::Question;
      case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
      case MB_ICONINFORMATION:
        return QMessageBox::Information;
      default:
        return QMessageBox::NoIcon;
    }
  }

  static QMessageBox::StandardButtons buttonsFor(int flags) {
    return (flags & 0x0F) == MB_YESNO ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
  }
};

}  // namespace

std::unique_ptr<MessageBoxes> makeDesktopMessageBoxes() { return std::make_unique<DesktopMessageBoxes>(); }

}  // namespace platform
