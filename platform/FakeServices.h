// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripted services for tests: each fake records what the program asked of it
// and answers from a script. installFakes() puts a fresh set in force.
#include "platform/Services.h"
#include "platform/desktop/FakeBeeper.h"
#include "platform/desktop/FakeInputLock.h"
#include "platform/desktop/FakeKeyQueue.h"
#include "platform/desktop/FakeMonitors.h"
#include "platform/desktop/FakePointer.h"
#include "platform/desktop/FakeSaverSession.h"
#include "platform/desktop/FakeWindowSystem.h"
#include "platform/help/FakeHelpViewer.h"
#include "platform/system/FakeClock.h"
#include "platform/desktop/FakeInstanceGuard.h"
#include "platform/system/FakeProgramStarter.h"
#include "platform/system/FakeRandom.h"
#include "platform/window/FakeMessageBoxes.h"
#include "platform/window/FakeProgramEnd.h"

namespace platform {

// The fakes in force, owned by services().
struct Fakes {
  FakeMessageBoxes* messageBoxes = nullptr;
  FakeBeeper* beeper = nullptr;
  FakePointer* pointer = nullptr;
  FakeRandom* random = nullptr;
  FakeClock* clock = nullptr;
  FakeInstanceGuard* instance = nullptr;
  FakeKeyQueue* keys = nullptr;
  FakeWindowSystem* windows = nullptr;
  FakeMonitors* monitors = nullptr;
  FakeProgramStarter* starter = nullptr;
  FakeProgramEnd* programEnd = nullptr;
  FakeInputLock* inputLock = nullptr;
  FakeHelpViewer* help = nullptr;
  FakeSaverSession* saverSession = nullptr;
};

// Installs a fresh set of fakes and returns them. The same Fakes object is
// returned each time, pointing at the newest set.
Fakes& installFakes();

}  // namespace platform
