#pragma once
// Selections whose owners the test sets.
#include <QSet>
#include <map>

#include "platform/desktop/DisplaySelections.h"

namespace platform {

class FakeDisplaySelections : public DisplaySelections {
 public:
  bool claim(const QString& name, std::function<void()> onLost) override;
  bool watch(const QString& name, std::function<void(bool owned)> onChange) override;

  // Another client takes or drops the selection; a watch hears of it, and a
  // claim of this program is lost when another client takes it.
  void setOwned(const QString& name, bool owned);

  QSet<QString> owned;    // selections some client owns
  QSet<QString> claimed;  // those that this program owns

 private:
  std::map<QString, std::function<void()>> onLost_;
  std::map<QString, std::function<void(bool)>> onChange_;
};

}  // namespace platform
