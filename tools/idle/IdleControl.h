// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// This program's own interface on the session bus, for its command line:
// "--activate", "--lock" and "--status" talk to the copy that runs.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/desktop/OtherScreenSavers.h"
#include "tools/idle/IdleWatcher.h"

namespace idle {

inline const QString kControlService = platform::kWatcherBusName;
inline const QString kControlPath = QStringLiteral("/net/glimmerby/Idle");

class IdleControl : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "net.glimmerby.Idle")

 public:
  IdleControl(IdleWatcher& watcher, QString display);
  bool registerPath(QDBusConnection& bus);

 public Q_SLOTS:
  // Starts a run now; an error reply says why it could not.
  Q_SCRIPTABLE bool Activate();
  // Starts a guarded run now; true when a password guards it, false when
  // there is nothing to lock with (an ordinary run started then); an error
  // reply says why no run is up.
  Q_SCRIPTABLE bool Lock();
  // "display", "settings", "power", "heldByServer", "running", "startedHere", "pid", "guarded" and
  // "inhibitors" (one Inhibition::describe() each).
  Q_SCRIPTABLE QVariantMap Status();

 private:
  IdleWatcher& watcher_;
  QString display_;
};

// The client side: both print what they learn and return the exit code.
int printStatus();
int requestActivation();
int requestLock();

}  // namespace idle
