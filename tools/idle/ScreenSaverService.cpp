// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/ScreenSaverService.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace idle {

namespace {

constexpr auto kExport = QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals;

}  // namespace

ScreenSaverService::ScreenSaverService(IdleWatcher& watcher, const QDBusConnection& bus)
    : watcher_(watcher), bus_(bus), callers_(QString(), bus, QDBusServiceWatcher::WatchForUnregistration) {
  connect(&callers_, &QDBusServiceWatcher::serviceUnregistered, this, &ScreenSaverService::callerGone);
  watcher_.onActiveChanged([this](bool active) { Q_EMIT ActiveChanged(active); });
}

bool ScreenSaverService::registerPaths() {
  return bus_.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this, kExport) &&
         bus_.registerObject(QStringLiteral("/ScreenSaver"), this, kExport);
}

// The texts are refused before anything is kept or said of them.
uint ScreenSaverService::Inhibit(const QString& application_name, const QString& reason_for_inhibit) {
  const QString caller = message().service();
  if (const QString why = refusal(caller, application_name, reason_for_inhibit); !why.isEmpty()) {
    sendErrorReply(why.startsWith(QLatin1String("a connection")) ? QDBusError::LimitsExceeded : QDBusError::InvalidArgs,
                   why);
    return 0;
  }
  const uint cookie = watcher_.inhibit(caller, application_name, reason_for_inhibit);
  watchCaller(caller);
  return cookie;
}

void ScreenSaverService::UnInhibit(uint cookie) {
  const QString caller = message().service();
  switch (watcher_.uninhibit(caller, cookie)) {
    case Inhibitors::Removal::Removed:
      if (!watcher_.holdsInhibition(caller)) callers_.removeWatchedService(caller);
      return;
    case Inhibitors::Removal::Unknown:
      sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no inhibition has the cookie %1").arg(cookie));
      return;
    case Inhibitors::Removal::NotTheCallers:
      sendErrorReply(QDBusError::AccessDenied,
                     QStringLiteral("the inhibition %1 belongs to another connection").arg(cookie));
      return;
  }
}

QString ScreenSaverService::refusal(const QString& caller, const QString& application, const QString& reason) const {
  if (application.size() > kLongestApplicationName)
    return QStringLiteral("the application name is longer than %1 characters").arg(kLongestApplicationName);
  if (reason.size() > kLongestReason) return QStringLiteral("the reason is longer than %1 characters").arg(kLongestReason);
  if (watcher_.inhibitionsOf(caller) >= kMostInhibitionsPerCaller)
    return QStringLiteral("a connection holds at most %1 inhibitions").arg(kMostInhibitionsPerCaller);
  return {};
}

bool ScreenSaverService::GetActive() { return watcher_.active(); }

bool ScreenSaverService::SetActive(bool e) { return watcher_.setActive(e); }

uint ScreenSaverService::GetActiveTime() { return watcher_.activeSeconds(); }

uint ScreenSaverService::GetSessionIdleTime() { return watcher_.sessionIdleSeconds(); }

void ScreenSaverService::SimulateUserActivity() { watcher_.simulateActivity(); }

void ScreenSaverService::Lock() {
  const LockOutcome outcome = watcher_.lock();
  if (!outcome.failure.isEmpty()) sendErrorReply(QDBusError::Failed, outcome.failure);
  else if (!outcome.guarded) sendErrorReply(QStringLiteral("net.glimmerby.Idle.Error.NothingToLockWith"), outcome.said);
}

// A caller that left between its call and the watch is not heard of by the
// watch, so the bus is asked once, without waiting for its answer: the
// watcher's own loop never waits on the bus.
void ScreenSaverService::watchCaller(const QString& caller) {
  if (callers_.watchedServices().contains(caller)) return;
  callers_.addWatchedService(caller);
  auto* asked = new QDBusPendingCallWatcher(bus_.interface()->asyncCall(QStringLiteral("NameHasOwner"), caller), this);
  connect(asked, &QDBusPendingCallWatcher::finished, this, [this, caller](QDBusPendingCallWatcher* answer) {
    const QDBusPendingReply<bool> present = *answer;
    answer->deleteLater();
    if (present.isValid() && !present.value()) callerGone(caller);
  });
}

void ScreenSaverService::callerGone(const QString& caller) {
  callers_.removeWatchedService(caller);
  watcher_.callerLeft(caller);
}

}  // namespace idle
