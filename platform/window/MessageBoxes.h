// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes with the classic flags and answers.
#include <QString>
#include <memory>

class QWidget;

namespace platform {

// Message-box flags and answers, with the Windows values.
enum MsgBoxFlag : int {
  MB_OK = 0,
  MB_YESNO = 4,
  MB_ICONSTOP = 16,
  MB_ICONQUESTION = 32,
  MB_ICONEXCLAMATION = 48,
  MB_ICONINFORMATION = 64,
};
enum MsgBoxAnswer : int { IDOK = 1, IDYES = 6, IDNO = 7 };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a modal message box and waits for the answer. flags = buttons
  // (MB_OK or MB_YESNO) + one icon. Returns IDOK, IDYES or IDNO.
  virtual int show(const QString& text, int flags, const QString& title) = 0;
  // Shows an OK message box over the owner window without waiting for it:
  // the program goes on at once and input keeps reaching every window. The
  // box closes with its OK button, or goes when its owner does.
  virtual void notify(const QString& text, int flags, const QString& title, QWidget* owner) = 0;
};

// The desktop's: Qt message boxes over the active window.
std::unique_ptr<MessageBoxes> makeDesktopMessageBoxes();

}  // namespace platform
