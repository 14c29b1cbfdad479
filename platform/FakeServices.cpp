#include "platform/FakeServices.h"

namespace platform {

Fakes& installFakes() {
  static Fakes fakes;
  Services set;
  auto messageBoxes = std::make_unique<FakeMessageBoxes>();
  auto beeper = std::make_unique<FakeBeeper>();
  auto pointer = std::make_unique<FakePointer>();
  auto random = std::make_unique<FakeRandom>();
  auto clock = std::make_unique<FakeClock>();
  auto instance = std::make_unique<FakeInstanceGuard>();
  auto keys = std::make_unique<FakeKeyQueue>();
  auto windows = std::make_unique<FakeWindowSystem>();
  auto starter = std::make_unique<FakeProgramStarter>();
  auto programEnd = std::make_unique<FakeProgramEnd>();
  auto inputLock = std::make_unique<FakeInputLock>();
  fakes = {messageBoxes.get(), beeper.get(), pointer.get(),  random.get(),     clock.get(),
           instance.get(),     keys.get(),   windows.get(), starter.get(),    programEnd.get(),
           inputLock.get()};
  set.messageBoxes = std::move(messageBoxes);
  set.beeper = std::move(beeper);
  set.pointer = std::move(pointer);
  set.random = std::move(random);
  set.clock = std::move(clock);
  set.instance = std::move(instance);
  set.keys = std::move(keys);
  set.windows = std::move(windows);
  set.starter = std::move(starter);
  set.programEnd = std::move(programEnd);
  set.inputLock = std::move(inputLock);
  installServices(std::move(set));
  return fakes;
}

}  // namespace platform
