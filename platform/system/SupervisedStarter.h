// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a program as this process's child and learning how it ended: the
// idle watcher's runs, which it must restart when they die.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace platform {

// How a child ended: its exit status, or the signal that ended it.
struct ChildEnd {
  bool bySignal = false;
  int code = 0;  // the exit status, or the signal's number
  // Ended by itself with exit status 0.
  bool normal() const { return !bySignal && code == 0; }
  // "exit status 1", "signal 9 (Killed)".
  QString describe() const;
};

class SupervisedStarter {
 public:
  virtual ~SupervisedStarter() = default;
  // Starts a command line as WinExec finds it (Launch.h: the same lookup,
  // arguments, environment and working directory), without a shell, as a
  // child of this process in a process group of its own, so that a signal
  // meant for this process's group does not reach it. Returns the start code:
  // 32 or more when started; then onEnded runs once, from the event loop, as
  // soon as the child has ended and been reaped. One child at a time: while
  // one runs, returns 0 (out of resources). The programs the child starts
  // and leaves behind are ended with it when it ends any way but normally
  // (a crashed run's saver underneath). Each program the child leaves behind
  // is reaped here as soon as it ends, while the child still runs too; the
  // processes this program starts otherwise are left to whoever waits for
  // them.
  virtual int start(const QString& commandLine, std::function<void(const ChildEnd&)> onEnded) = 0;
  virtual bool running() const = 0;
  // The running child's process id; 0 when none runs.
  virtual qint64 pid() const = 0;
  // Asks the running child to end (SIGTERM); nothing when none runs.
  virtual void terminate() = 0;
};

// The host's: posix_spawn, with the child watched through a pid file
// descriptor, so its end is seen at once without polling; this process is
// the subreaper of the programs the child leaves behind (AdoptedChildren.h).
// A child still running when the starter goes is left to run.
std::unique_ptr<SupervisedStarter> makeHostSupervisedStarter();

}  // namespace platform
