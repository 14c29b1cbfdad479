// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform services the program uses, each a small interface with a real
// implementation for the desktop and a scripted one for tests
// (FakeServices.h). services() returns the set in force.
#include <memory>

#include "platform/desktop/Beeper.h"
#include "platform/desktop/InputLock.h"
#include "platform/desktop/KeyQueue.h"
#include "platform/desktop/Monitors.h"
#include "platform/desktop/SaverSession.h"
#include "platform/desktop/ScreenPointer.h"
#include "platform/desktop/WindowSystem.h"
#include "platform/help/HelpViewer.h"
#include "platform/system/Clock.h"
#include "platform/desktop/InstanceGuard.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/RandomSource.h"
#include "platform/window/MessageBoxes.h"
#include "platform/window/ProgramEnd.h"

namespace platform {

struct Services {
  std::unique_ptr<MessageBoxes> messageBoxes;
  std::unique_ptr<Beeper> beeper;
  std::unique_ptr<ScreenPointer> pointer;
  std::unique_ptr<RandomSource> random;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<InstanceGuard> instance;
  std::unique_ptr<KeyQueue> keys;
  std::unique_ptr<WindowSystem> windows;
  std::unique_ptr<Monitors> monitors;
  std::unique_ptr<ProgramStarter> starter;
  std::unique_ptr<ProgramEnd> programEnd;
  std::unique_ptr<InputLock> inputLock;
  std::unique_ptr<HelpViewer> help;
  std::unique_ptr<SaverSession> saverSession;
};

// The services in force. Before installServices() they are the real ones.
Services& services();
// Replaces the services in force (tests install fakes).
void installServices(Services replacement);
// The real desktop services, chosen here.
Services realServices();

}  // namespace platform
