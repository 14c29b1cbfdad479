// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WinHelp, recorded and answered from a script.
#include <QString>
#include <deque>
#include <vector>

#include "platform/help/HelpViewer.h"

namespace platform {

struct HelpCall {
  QString owner;  // objectName of the owner window, "" for none
  QString helpFile;
  HelpCommand command = HELP_CONTENTS;
  HelpData data;
};

class FakeHelpViewer : public HelpViewer {
 public:
  bool winHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const HelpData& data) override;

  std::vector<HelpCall> calls;
  std::deque<bool> answers;  // taken one per call; true once empty
};

}  // namespace platform
