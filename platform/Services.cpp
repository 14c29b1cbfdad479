// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Services.h"

#include <optional>
#include <stdexcept>

#include "platform/system/Drive.h"
#include "platform/system/Launch.h"
#include "platform/system/System.h"
#include "platform/system/Wine.h"

namespace platform {

namespace {

std::optional<Services>& inForce() {
  static std::optional<Services> set;
  return set;
}

bool complete(const Services& set) {
  return set.messageBoxes && set.beeper && set.pointer && set.random && set.clock && set.instance && set.keys &&
         set.windows && set.monitors && set.starter && set.programEnd && set.inputLock &&
         set.help && set.saverSession;
}

// OpenWithShell on a ".HLP" file: the help viewer in force opens its contents.
int openHelpFile(const QString& hostPath) {
  const std::optional<QString> windowsPath = toWindowsPath(hostPath);
  if (!windowsPath) return kFileNotFound;
  return services().help->winHelp(nullptr, *windowsPath, HELP_CONTENTS, {}) ? kStarted : kBadFormat;
}

}  // namespace

Services realServices() {
  Services set;
  set.messageBoxes = makeDesktopMessageBoxes();
  set.beeper = makeDesktopBeeper();
  set.pointer = makeDesktopPointer();
  set.random = makeClockSeededRandom();
  set.clock = makeSystemClock();
  set.instance = makeX11RunGuard();
  set.keys = makePostedKeyQueue();
  set.windows = makeDesktopWindowSystem();
  set.monitors = makeDesktopMonitors();
  set.starter = makeHostProgramStarter(makeHostWineRunner());
  set.starter->whenStartedEnds([windows = set.windows.get()] { windows->startedProgramEnded(); });
  set.programEnd = makeEventLoopEnd();
  set.inputLock = makeX11InputLock();
  set.help = makeHelpWindowViewer();
  set.saverSession = makeDesktopSaverSession();
  setHelpViewer(openHelpFile);
  return set;
}

Services& services() {
  std::optional<Services>& set = inForce();
  if (!set) set = realServices();
  return *set;
}

void installServices(Services replacement) {
  if (!complete(replacement)) throw std::invalid_argument("installServices: every service must be given");
  inForce() = std::move(replacement);
}

}  // namespace platform
