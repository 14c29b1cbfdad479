// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bounded waits: every wait in the end-to-end runs polls a condition until it
// holds or its time is up.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace e2e {

constexpr int kPollStepMs = 200;

// True as soon as done() holds; false when timeoutMs passed first.
template <typename Condition>
bool pollUntil(Condition done, int timeoutMs, int stepMs = kPollStepMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (true) {
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents();
    QThread::msleep(stepMs);
  }
}

// Lets time pass with the event loop running, as between two screenshots.
inline void pause(int ms) {
  const QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents();
    QThread::msleep(qMin<qint64>(kPollStepMs, deadline.remainingTime()));
  }
}

}  // namespace e2e
