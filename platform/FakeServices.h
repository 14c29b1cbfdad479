#pragma once
// Scripted services for tests: each fake records what the program asked of it
// and answers from a script. installFakes() puts a fresh set in force.
#include <QDateTime>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Services.h"

namespace platform {

struct ShownMessage {
  QString text;
  int flags = 0;
  QString title;
};

class FakeMessageBoxes : public MessageBoxes {
 public:
  int show(const QString& text, int flags, const QString& title) override;

  std::vector<ShownMessage> shown;
  std::deque<int> answers;  // taken one per box; IDOK once empty
};

class FakeBeeper : public Beeper {
 public:
  void beep() override { ++count; }

  int count = 0;
};

class FakePointer : public ScreenPointer {
 public:
  void set(PointerShape shape) override;
  PointerShape current() const override { return shape; }

  PointerShape shape = PointerShape::Default;
  std::vector<PointerShape> history;  // every set(), in order
};

class FakeRandom : public RandomSource {
 public:
  void randomize() override { ++randomizeCount; }
  double rnd() override;

  std::deque<double> values;  // taken one per rnd(); `fallback` once empty
  double fallback = 0.0;
  int randomizeCount = 0;
};

class FakeClock : public Clock {
 public:
  QDateTime now() override { return time; }

  QDateTime time{QDate(2024, 3, 15), QTime(14, 30, 0)};
};

class FakeInstanceGuard : public InstanceGuard {
 public:
  bool previousInstance() override { return previous; }

  bool previous = false;
};

class FakeKeyQueue : public KeyQueue {
 public:
  void queueEnter() override;

  int queued = 0;
  std::function<void()> onQueue;  // runs at each queueEnter() when set
};

class FakeWindowSystem : public WindowSystem {
 public:
  void makeTopmost(QWidget* window) override;
  void setSysModal(QWidget* window) override;
  QWidget* activeWindow() override { return active; }
  QPoint cursorPos() override { return cursor; }
  QWidget* controlAt(QPoint /*screenPos*/) override { return control; }

  // The objectName of each window passed, in order ("" for none).
  std::vector<QString> topmost;
  std::vector<QString> sysModal;
  QPointer<QWidget> active;
  QPoint cursor;
  QPointer<QWidget> control;
};

struct StartedShell {
  QString operation, file, parameters, directory;
};

class FakeProgramStarter : public ProgramStarter {
 public:
  int winExec(const QString& commandLine, int show) override;
  int shellExecute(const QString& operation, const QString& file, const QString& parameters,
                   const QString& directory, int show) override;

  void endStarted() override { ++endStartedCalls; }

  std::vector<QString> commands;     // winExec command lines
  std::vector<StartedShell> opened;  // shellExecute calls
  std::deque<int> codes;             // taken one per call; 33 once empty
  int endStartedCalls = 0;
};

// Follows the contract of End as far as it concerns other services: the
// input lock in force is released.
class FakeProgramEnd : public ProgramEnd {
 public:
  void end() override;
  bool ended() const override { return calls > 0; }

  int calls = 0;
};

// A lock that is had when available; makeAvailable() plays the retry that
// finds it free later, or another program taking it.
class FakeInputLock : public InputLock {
 public:
  void lock(QWidget* window, std::function<void(bool locked)> onChange) override;
  void unlock() override;
  bool locked() const override { return locked_; }

  // Sets availability; while the lock is wanted, the state follows and the
  // change is reported as the real retry would report it.
  void makeAvailable(bool free);

  bool available = true;
  bool wanted = false;
  QString window;  // objectName of the last window locked on
  int lockCalls = 0;
  int unlockCalls = 0;

 private:
  bool locked_ = false;
  std::function<void(bool)> onChange_;
};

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
  FakeProgramStarter* starter = nullptr;
  FakeProgramEnd* programEnd = nullptr;
  FakeInputLock* inputLock = nullptr;
};

// Installs a fresh set of fakes and returns them. The same Fakes object is
// returned each time, pointing at the newest set.
Fakes& installFakes();

}  // namespace platform
