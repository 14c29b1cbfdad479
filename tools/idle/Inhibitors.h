// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inhibitions that programs hold on the screen saver through
// org.freedesktop.ScreenSaver: while any is held no run starts by itself.
// Each belongs to the bus connection that asked for it; only that caller
// ends it, and all of a caller's end when it leaves the bus.
#include <QString>
#include <vector>

namespace idle {

struct Inhibition {
  quint32 cookie = 0;
  QString caller;  // the unique bus name of the connection that asked
  QString application;
  QString reason;

  // The application, or "an unnamed program" when it gave no name.
  QString who() const;
  // "Firefox: video"; without a reason, who() alone.
  QString describe() const;
};

class Inhibitors {
 public:
  // A new inhibition; its cookie is never 0, and counts up, past any still held.
  quint32 add(const QString& caller, const QString& application, const QString& reason);

  enum class Removal { Removed, Unknown, NotTheCallers };
  // Ends the inhibition of that cookie when the caller holds it.
  Removal remove(const QString& caller, quint32 cookie);
  // The caller left the bus: its inhibitions end. Returns how many did.
  int callerLeft(const QString& caller);

  bool active() const { return !held_.empty(); }
  bool holds(const QString& caller) const;
  int countOf(const QString& caller) const;
  const std::vector<Inhibition>& all() const { return held_; }

 private:
  std::vector<Inhibition> held_;
  quint32 lastCookie_ = 0;
};

}  // namespace idle
