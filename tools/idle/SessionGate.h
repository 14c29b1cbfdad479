// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the watcher serves this session. Only once its owner has made
// Glimmerby the system's screen saver (WIN.INI ScreenSaveActive=1 and a
// module named in system.ini), and only while no other screen saver has the
// session: until then the watcher lays out nothing, writes nothing and takes
// no bus name, and waits on the settings files (with no drive yet, on the
// place where the drive would appear). Switched off, it hands the session
// back.
#include <QObject>
#include <QString>
#include <functional>

class QDBusConnection;

#include "platform/system/FileWatch.h"
#include "tools/idle/Log.h"

namespace idle {

class SessionGate : public QObject {
  Q_OBJECT

 public:
  enum class State {
    Quiet,    // Glimmerby is not the system's screen saver
    Blocked,  // it is, but another screen saver has the session
    Active,   // the watcher serves the session
  };

  struct Checks {
    // The settings files make Glimmerby the system's screen saver.
    std::function<bool()> wanted;
    // What stands in the way now, in one line; empty when nothing does.
    std::function<QString()> obstacle;
  };

  SessionGate(platform::FileWatch& files, Checks checks, Log log);

  // Watches the settings files and decides for the first time.
  void start();
  // Decides again while Blocked: something the obstacle depends on may
  // have changed.
  void recheck();

  State state() const { return state_; }
  bool active() const { return state_ == State::Active; }
  // What stands in the way while Blocked.
  QString obstacle() const { return obstacle_; }

 Q_SIGNALS:
  // The watcher is to serve the session from now on (true), or to hand it
  // back (false).
  void activeChanged(bool active);

 private:
  void decide();

  platform::FileWatch& files_;
  Checks checks_;
  Log log_;
  State state_ = State::Quiet;
  QString obstacle_;
  bool decided_ = false;
};

// This session's checks: Glimmerby is wanted when WIN.INI and system.ini
// make it the system's screen saver; in the way are another program that
// holds org.freedesktop.ScreenSaver, a glimmerby-idle of another display on
// the same bus, and XScreenSaver on the display.
SessionGate::Checks sessionChecks(QDBusConnection& bus, const QString& display);

}  // namespace idle
