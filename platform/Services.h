#pragma once
// The platform services the program uses, each a small interface with a real
// implementation for the desktop (RealServices.cpp) and a scripted one for
// tests (FakeServices.h). services() returns the set in force.
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// Message-box flags and answers, with the Windows values.
enum MsgBoxFlag : int {
  MB_OK = 0,
  MB_YESNO = 4,
  MB_ICONSTOP = 16,
  MB_ICONQUESTION = 32,
  MB_ICONEXCLAMATION = 48,
  MB_ICONINFORMATION = 64,
};
enum MsgBoxAnswer : int { IDOK = 1, IDYES = 6, IDNO = 7 };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a modal message box and waits for the answer. flags = buttons
  // (MB_OK or MB_YESNO) + one icon. Returns IDOK, IDYES or IDNO.
  virtual int show(const QString& text, int flags, const QString& title) = 0;
};

class Beeper {
 public:
  virtual ~Beeper() = default;
  // Sounds the system beep once, without waiting.
  virtual void beep() = 0;
};

enum class PointerShape { Default, Hourglass };

class ScreenPointer {
 public:
  virtual ~ScreenPointer() = default;
  // Sets the screen's mouse pointer: one state, not a stack.
  virtual void set(PointerShape shape) = 0;
  virtual PointerShape current() const = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Reseeds the generator from the clock.
  virtual void randomize() = 0;
  // The next number, uniform in [0, 1).
  virtual double rnd() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual QDateTime now() = 0;
};

class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
  // True when another run of this module on the same drive is alive. The first
  // call also claims the instance for this process; a crashed process leaves
  // no claim behind.
  virtual bool previousInstance() = 0;
};

class KeyQueue {
 public:
  virtual ~KeyQueue() = default;
  // Queues one Enter keystroke and returns at once. It is delivered after the
  // current handler returns, to whichever window is active then.
  virtual void queueEnter() = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Puts the top-level window above every window that is not topmost, without
  // moving or resizing it; it stays there.
  virtual void makeTopmost(QWidget* window) = 0;
  // Makes the window the only one that takes input, until it is hidden or
  // another window is made system-modal.
  virtual void setSysModal(QWidget* window) = 0;
  // The active top-level window of this program, or nullptr.
  virtual QWidget* activeWindow() = 0;
  // The pointer's position on the screen, in pixels.
  virtual QPoint cursorPos() = 0;
  // The control under a screen point: a label or line counts as the panel
  // that holds it, an inner part of a composite control as that control.
  virtual QWidget* controlAt(QPoint screenPos) = 0;
};

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // WinExec: starts a command line (program up to the first blank, then its
  // arguments) detached, without a shell. Returns a start code (System.h):
  // 32 or more when started.
  virtual int winExec(const QString& commandLine, int show) = 0;
  // ShellExecute: opens a file with its associated program. Returns a start
  // code: 2 for a missing file, 31 when nothing can open it.
  virtual int shellExecute(const QString& operation, const QString& file, const QString& parameters,
                           const QString& directory, int show) = 0;
  // Ends (SIGTERM) every program that winExec started and that still runs;
  // programs opened by shellExecute are left alone. The started programs are
  // forgotten afterwards.
  virtual void endStarted() = 0;
};

// Holds the keyboard and the pointer for this program: while locked, no other
// program's window receives a key or a click and window-manager keys do
// nothing, while this program's own windows take input as usual; input meant
// for another program goes to the locking window.
class InputLock {
 public:
  virtual ~InputLock() = default;
  // Locks on the top-level window and keeps trying once a second until the
  // lock is had, and keeps it while wanted. onChange(locked) runs whenever
  // the state changes, and once at once with the first try's result. A
  // platform that cannot lock reports false and does not retry.
  virtual void lock(QWidget* window, std::function<void(bool locked)> onChange) = 0;
  // Releases the lock and stops trying; no effect when not wanted.
  virtual void unlock() = 0;
  virtual bool locked() const = 0;
};

class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  // End: releases the input lock, closes every window at once, without unload
  // handlers, and ends the process when the current handler returns. Under
  // test it is recorded.
  virtual void end() = 0;
  virtual bool ended() const = 0;
};

struct Services {
  std::unique_ptr<MessageBoxes> messageBoxes;
  std::unique_ptr<Beeper> beeper;
  std::unique_ptr<ScreenPointer> pointer;
  std::unique_ptr<RandomSource> random;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<InstanceGuard> instance;
  std::unique_ptr<KeyQueue> keys;
  std::unique_ptr<WindowSystem> windows;
  std::unique_ptr<ProgramStarter> starter;
  std::unique_ptr<ProgramEnd> programEnd;
  std::unique_ptr<InputLock> inputLock;
};

// The services in force. Before installServices() they are the real ones.
Services& services();
// Replaces the services in force (tests install fakes).
void installServices(Services replacement);
// The real desktop services.
Services realServices();

}  // namespace platform
