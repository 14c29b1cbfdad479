// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/FakeMessageBoxes.h"

#include "platform/FakeScript.h"

namespace platform {

int FakeMessageBoxes::show(const QString& text, int flags, const QString& title) {
  shown.push_back({text, flags, title});
  return takeOr(answers, static_cast<int>(IDOK));
}

void FakeMessageBoxes::notify(const QString& text, int flags, const QString& title, QWidget* /*owner*/) {
  notices.push_back({text, flags, title});
}

}  // namespace platform
