// SPDX-License-Identifier: GPL-3.0-or-later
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
  void whenOwnerShows(const QString& name, std::function<void()> onShown) override;
  void whenOwnerMarked(const QString& name, const QString& mark, std::function<void()> onMarked) override;

  // Another client takes or drops the selection; a watch hears of it, and a
  // claim of this program is lost when another client takes it.
  void setOwned(const QString& name, bool owned);
  // The owner of the selection shows a window; a wait for it ends.
  void showOwnerWindow(const QString& name);
  // The owner of the selection puts the property on its window; a wait for
  // it ends.
  void markOwner(const QString& name, const QString& mark);
  // The selections waited for, with a wait that has not ended.
  bool waitingFor(const QString& name) const { return onShown_.contains(name); }

  QSet<QString> owned;    // selections some client owns
  QSet<QString> claimed;  // those that this program owns

 private:
  std::map<QString, std::function<void()>> onLost_;
  std::map<QString, std::function<void(bool)>> onChange_;
  std::map<QString, std::function<void()>> onShown_;
  std::map<QString, std::pair<QString, std::function<void()>>> onMarked_;
};

}  // namespace platform
