// SPDX-License-Identifier: GPL-3.0-or-later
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

void FakeDisplaySelections::whenOwnerShows(const QString& name, std::function<void()> onShown) {
  if (onShown) onShown_[name] = std::move(onShown);
  else onShown_.erase(name);
}

void FakeDisplaySelections::whenOwnerMarked(const QString& name, const QString& mark, std::function<void()> onMarked) {
  if (onMarked) onMarked_[name] = {mark, std::move(onMarked)};
  else onMarked_.erase(name);
}

void FakeDisplaySelections::markOwner(const QString& name, const QString& mark) {
  const auto wait = onMarked_.find(name);
  if (wait == onMarked_.end() || wait->second.first != mark) return;
  const std::function<void()> notify = std::move(wait->second.second);
  onMarked_.erase(wait);
  notify();
}

void FakeDisplaySelections::showOwnerWindow(const QString& name) {
  const auto wait = onShown_.find(name);
  if (wait == onShown_.end()) return;
  const std::function<void()> notify = std::move(wait->second);
  onShown_.erase(wait);
  notify();
}

void FakeDisplaySelections::setOwned(const QString& name, bool nowOwned) {
  if (nowOwned) owned.insert(name);
  else owned.remove(name);
  if (claimed.remove(name) && nowOwned && onLost_[name]) onLost_[name]();
  const auto watch = onChange_.find(name);
  if (watch != onChange_.end() && watch->second) watch->second(nowOwned);
}

}  // namespace platform
