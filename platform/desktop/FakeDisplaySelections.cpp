#include "platform/desktop/FakeDisplaySelections.h"

namespace platform {

bool FakeDisplaySelections::claim(const QString& name, std::function<void()> onLost) {
  if (owned.contains(name)) return false;
  owned.insert(name);
  claimed.insert(name);
  onLost_[name] = std::move(onLost);
  return true;
}

bool FakeDisplaySelections::watch(const QString& name, std::function<void(bool owned)> onChange) {
  onChange_[name] = std::move(onChange);
  return owned.contains(name);
}

void FakeDisplaySelections::setOwned(const QString& name, bool nowOwned) {
  if (nowOwned) owned.insert(name);
  else owned.remove(name);
  if (claimed.remove(name) && nowOwned && onLost_[name]) onLost_[name]();
  const auto watch = onChange_.find(name);
  if (watch != onChange_.end() && watch->second) watch->second(nowOwned);
}

}  // namespace platform
