// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/FakeHelpViewer.h"

#include "platform/FakeScript.h"

namespace platform {

bool FakeHelpViewer::winHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const HelpData& data) {
  calls.push_back({nameOf(owner), helpFile, command, data});
  return takeOr(answers, true);
}

}  // namespace platform
