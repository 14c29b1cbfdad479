// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted answers of the fakes.
#include <QString>
#include <QWidget>
#include <deque>

namespace platform {

// The next scripted answer, or otherwise once the script is used up.
template <class T>
T takeOr(std::deque<T>& script, T otherwise) {
  if (script.empty()) return otherwise;
  T next = script.front();
  script.pop_front();
  return next;
}

// How the fakes record a window: its objectName, "" for none.
inline QString nameOf(QWidget* window) { return window ? window->objectName() : QString(); }

}  // namespace platform
