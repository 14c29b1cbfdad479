// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/SessionGate.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include "platform/desktop/OtherScreenSavers.h"
#include "tools/idle/IdleControl.h"
#include "tools/idle/SaverSettings.h"

namespace idle {

namespace {

bool wantedAsSystemSaver() {
  const SaverSettings settings = readSaverSettings();
  return settings.active && !settings.module.isEmpty();
}

QString obstacleIn(QDBusConnection& bus, const QString& display) {
  const QString holder = platform::screenSaverNameHolder(bus, kControlService);
  if (!holder.isEmpty())
    return holder + QStringLiteral(" holds ") + platform::kScreenSaverBusName + QStringLiteral(" on the session bus");
  if (bus.isConnected() && bus.interface()->isServiceRegistered(kControlService)) {
    const QDBusReply<uint> pid = bus.interface()->servicePid(kControlService);
    return QStringLiteral("process %1 serves ").arg(pid.isValid() ? pid.value() : 0) + kControlService +
           QStringLiteral(" on this session bus");
  }
  const QString xscreensaver = platform::xScreenSaverOnDisplay();
  if (!xscreensaver.isEmpty()) return xscreensaver + QStringLiteral(" runs on display ") + display;
  return {};
}

}  // namespace

SessionGate::Checks sessionChecks(QDBusConnection& bus, const QString& display) {
  return {wantedAsSystemSaver, [&bus, display] { return obstacleIn(bus, display); }};
}

SessionGate::SessionGate(platform::FileWatch& files, Checks checks, Log log)
    : files_(files), checks_(std::move(checks)), log_(std::move(log)) {}

void SessionGate::start() {
  files_.watch(saverSettingsFiles(), [this] { decide(); });
  decide();
}

// Only an obstacle can have changed: the settings are the file watch's.
void SessionGate::recheck() {
  if (state_ == State::Blocked) decide();
}

// Each state is said once as it begins; an obstacle again when it changes.
void SessionGate::decide() {
  const bool wasActive = active();
  const State before = state_;
  const QString obstacleBefore = obstacle_;
  obstacle_.clear();
  if (!checks_.wanted()) {
    state_ = State::Quiet;
  } else {
    // Ours once taken: only a gate that does not serve yet asks.
    obstacle_ = wasActive ? QString() : checks_.obstacle();
    state_ = obstacle_.isEmpty() ? State::Active : State::Blocked;
  }
  const bool first = !decided_;
  decided_ = true;
  if (state_ == State::Quiet && (first || before != State::Quiet))
    log_(QStringLiteral("Glimmerby is not the system's screen saver (WIN.INI [Windows] ScreenSaveActive=1 and "
                        "system.ini [boot] ScrnSave.EXE); this copy waits until it is"));
  if (state_ == State::Blocked && (before != State::Blocked || obstacle_ != obstacleBefore))
    log_(obstacle_ + QStringLiteral("; Glimmerby does not run beside it, and takes over once it has gone"));
  if (active() != wasActive) Q_EMIT activeChanged(active());
}

}  // namespace idle
