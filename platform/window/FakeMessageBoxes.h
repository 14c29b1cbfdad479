#pragma once
// Message boxes answered from a script.
#include <QString>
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

  std::vector<ShownMessage> shown;
  std::deque<int> answers;  // taken one per box; IDOK once empty
};

}  // namespace platform
