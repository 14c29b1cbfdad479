// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program that waits all day in every session, asleep nearly all of it,
// and keeps little resident while it waits: Qt's own event loop in place of
// glib's, which touches fewer libraries at each wake-up; one malloc arena for
// all its threads; and what it touched and freed on its way into a wait
// given back once it has settled there.

namespace platform {

class LongWait {
 public:
  // Before the application and before any thread: the event loop chosen
  // here is each thread's that starts until threadsStarted().
  LongWait();
  LongWait(const LongWait&) = delete;
  LongWait& operator=(const LongWait&) = delete;

  // The program's threads are up: the programs it starts from now on get
  // the environment it was started with.
  void threadsStarted();

  // Settled into a wait: the heap's free pages go back to the system, and
  // the clean pages of the mapped files (CleanFilePages.h), unless
  // GLIMMERBY_KEEP_PAGES is set (to measure what it holds without that).
  // Nothing of the program's own may run right after it that it need not:
  // what runs maps its pages in again.
  void settle();

 private:
  bool eventLoopChosen_ = false;
};

}  // namespace platform
