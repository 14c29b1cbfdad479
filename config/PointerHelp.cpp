// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/PointerHelp.h"

#include "platform/Services.h"
#include "platform/window/Form.h"

namespace glim {

void PollHelpLine(platform::Form& form, platform::Timer& timer, QPointer<QWidget>& lastSeen,
                  const std::function<QString(QWidget*)>& helpFor, const std::function<void(const QString&)>& show) {
  platform::WindowSystem& windows = *platform::services().windows;
  if (windows.activeWindow() != form.window()) return;
  QWidget* under = windows.controlAt(windows.cursorPos());
  if (under == lastSeen) return;
  lastSeen = under;
  timer.setInterval(kHelpFollowMs);
  const QString text = helpFor(under);
  if (text.isEmpty()) {
    timer.setInterval(kHelpPollMs);
    return;
  }
  show(text);
}

}  // namespace glim
