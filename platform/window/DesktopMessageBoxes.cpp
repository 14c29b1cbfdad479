#include <QApplication>
#include <QMessageBox>

#include "platform/window/MessageBoxes.h"

namespace platform {

namespace {

class DesktopMessageBoxes : public MessageBoxes {
 public:
  int show(const QString& text, int flags, const QString& title) override {
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(iconFor(flags), title, text, buttonsFor(flags), owner);
    box.setTextFormat(Qt::PlainText);
    // A box over a window that stays on top must stay on top as well.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    switch (box.exec()) {
      case QMessageBox::Yes:
        return IDYES;
      case QMessageBox::No:
        return IDNO;
      default:
        return (flags & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
    }
  }

  void notify(const QString& text, int flags, const QString& title, QWidget* owner) override {
    auto* box = new QMessageBox(iconFor(flags), title, text, QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    box->show();
  }

 private:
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
