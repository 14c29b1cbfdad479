// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/Inhibitors.h"

#include <algorithm>

namespace idle {

QString Inhibition::who() const {
  return application.isEmpty() ? QStringLiteral("an unnamed program") : application;
}

QString Inhibition::describe() const { return reason.isEmpty() ? who() : who() + QStringLiteral(": ") + reason; }

quint32 Inhibitors::add(const QString& caller, const QString& application, const QString& reason) {
  do {
    ++lastCookie_;
  } while (lastCookie_ == 0 || std::any_of(held_.begin(), held_.end(),
                                           [this](const Inhibition& held) { return held.cookie == lastCookie_; }));
  held_.push_back({lastCookie_, caller, application, reason});
  return lastCookie_;
}

Inhibitors::Removal Inhibitors::remove(const QString& caller, quint32 cookie) {
  const auto found =
      std::find_if(held_.begin(), held_.end(), [cookie](const Inhibition& held) { return held.cookie == cookie; });
  if (found == held_.end()) return Removal::Unknown;
  if (found->caller != caller) return Removal::NotTheCallers;
  held_.erase(found);
  return Removal::Removed;
}

int Inhibitors::callerLeft(const QString& caller) {
  return static_cast<int>(std::erase_if(held_, [&caller](const Inhibition& held) { return held.caller == caller; }));
}

int Inhibitors::countOf(const QString& caller) const {
  return static_cast<int>(
      std::count_if(held_.begin(), held_.end(), [&caller](const Inhibition& held) { return held.caller == caller; }));
}

bool Inhibitors::holds(const QString& caller) const {
  return std::any_of(held_.begin(), held_.end(), [&caller](const Inhibition& held) { return held.caller == caller; });
}

}  // namespace idle
