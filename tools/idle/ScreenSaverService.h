// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// org.freedesktop.ScreenSaver on the session bus, as browsers and video
// players call it to keep the saver off while they play, on both object
// paths that clients use.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>

#include "tools/idle/IdleWatcher.h"

namespace idle {

// What one Inhibit may carry, in characters, and how many inhibitions one
// connection may hold: longer texts and more are refused with an error.
inline constexpr qsizetype kLongestApplicationName = 256;
inline constexpr qsizetype kLongestReason = 1024;
inline constexpr int kMostInhibitionsPerCaller = 64;

class ScreenSaverService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  ScreenSaverService(IdleWatcher& watcher, const QDBusConnection& bus);
  // Puts the object on /org/freedesktop/ScreenSaver and /ScreenSaver.
  bool registerPaths();

 public Q_SLOTS:
  Q_SCRIPTABLE uint Inhibit(const QString& application_name, const QString& reason_for_inhibit);
  Q_SCRIPTABLE void UnInhibit(uint cookie);
  Q_SCRIPTABLE bool GetActive();
  Q_SCRIPTABLE bool SetActive(bool e);
  Q_SCRIPTABLE uint GetActiveTime();
  Q_SCRIPTABLE uint GetSessionIdleTime();
  Q_SCRIPTABLE void SimulateUserActivity();
  // Starts a guarded run; with no password to lock with, an ordinary one
  // and an error reply that says so.
  Q_SCRIPTABLE void Lock();

 Q_SIGNALS:
  Q_SCRIPTABLE void ActiveChanged(bool new_value);

 private:
  // Why a call to Inhibit is refused; empty when it is not.
  QString refusal(const QString& caller, const QString& application, const QString& reason) const;
  void watchCaller(const QString& caller);
  void callerGone(const QString& caller);

  IdleWatcher& watcher_;
  QDBusConnection bus_;
  QDBusServiceWatcher callers_;
};

}  // namespace idle
