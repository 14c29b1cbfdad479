// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes answered from a script.
#include <QString>
#include <QWidget>
#include <deque>
#include <vector>

#include "platform/window/MessageBoxes.h"

namespace platform {

struct ShownMessage {
  QString text;
  int flags = 0;
  QString title;
};

class FakeMessageBoxes : public MessageBoxes {
 public:
  int show(const QString& text, int flags, const QString& title) override;
  void notify(const QString& text, int flags, const QString& title, QWidget* owner) override;

  std::vector<ShownMessage> shown;
  std::deque<int> answers;  // taken one per box; IDOK once empty
  std::vector<ShownMessage> notices;  // the boxes that did not wait
};

}  // namespace platform
