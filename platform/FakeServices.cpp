// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FakeServices.h"

namespace platform {

namespace {

// Puts a fresh fake into the service's slot and returns it.
template <class Fake, class Service>
Fake* put(std::unique_ptr<Service>& slot) {
  auto fake = std::make_unique<Fake>();
  Fake* raw = fake.get();
  slot = std::move(fake);
  return raw;
}

}  // namespace

Fakes& installFakes() {
  static Fakes fakes;
  Services set;
  fakes.messageBoxes = put<FakeMessageBoxes>(set.messageBoxes);
  fakes.beeper = put<FakeBeeper>(set.beeper);
  fakes.pointer = put<FakePointer>(set.pointer);
  fakes.random = put<FakeRandom>(set.random);
  fakes.clock = put<FakeClock>(set.clock);
  fakes.instance = put<FakeInstanceGuard>(set.instance);
  fakes.keys = put<FakeKeyQueue>(set.keys);
  fakes.windows = put<FakeWindowSystem>(set.windows);
  fakes.monitors = put<FakeMonitors>(set.monitors);
  fakes.starter = put<FakeProgramStarter>(set.starter);
  fakes.programEnd = put<FakeProgramEnd>(set.programEnd);
  fakes.inputLock = put<FakeInputLock>(set.inputLock);
  fakes.help = put<FakeHelpViewer>(set.help);
  fakes.saverSession = put<FakeSaverSession>(set.saverSession);
  installServices(std::move(set));
  return fakes;
}

}  // namespace platform
