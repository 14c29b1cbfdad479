#include "platform/FakeServices.h"

#include "platform/System.h"

namespace platform {

namespace {

template <class T>
T takeOr(std::deque<T>& script, T otherwise) {
  if (script.empty()) return otherwise;
  T next = script.front();
  script.pop_front();
  return next;
}

QString nameOf(QWidget* window) { return window ? window->objectName() : QString(); }

}  // namespace

int FakeMessageBoxes::show(const QString& text, int flags, const QString& title) {
  shown.push_back({text, flags, title});
  return takeOr(answers, static_cast<int>(IDOK));
}

void FakePointer::set(PointerShape next) {
  shape = next;
  history.push_back(next);
}

double FakeRandom::rnd() { return takeOr(values, fallback); }

void FakeKeyQueue::queueEnter() {
  ++queued;
  if (onQueue) onQueue();
}

void FakeWindowSystem::makeTopmost(QWidget* window) { topmost.push_back(nameOf(window)); }

void FakeWindowSystem::setSysModal(QWidget* window) { sysModal.push_back(nameOf(window)); }

int FakeProgramStarter::winExec(const QString& commandLine, int /*show*/) {
  commands.push_back(commandLine);
  return takeOr(codes, static_cast<int>(kStarted));
}

int FakeProgramStarter::shellExecute(const QString& operation, const QString& file, const QString& parameters,
                                     const QString& directory, int /*show*/) {
  opened.push_back({operation, file, parameters, directory});
  return takeOr(codes, static_cast<int>(kStarted));
}

void FakeProgramEnd::end() {
  ++calls;
  services().inputLock->unlock();
}

void FakeInputLock::lock(QWidget* target, std::function<void(bool locked)> onChange) {
  ++lockCalls;
  wanted = true;
  window = nameOf(target);
  onChange_ = std::move(onChange);
  locked_ = available;
  if (onChange_) onChange_(locked_);
}

void FakeInputLock::unlock() {
  ++unlockCalls;
  wanted = false;
  locked_ = false;
  onChange_ = nullptr;
}

void FakeInputLock::makeAvailable(bool free) {
  available = free;
  if (!wanted || locked_ == available) return;
  locked_ = available;
  if (onChange_) onChange_(locked_);
}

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
