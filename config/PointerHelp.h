// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help line of a configuration window follows the pointer: its timer
// polls once a second while the pointer rests on nothing with help, and
// every few milliseconds from the moment it enters a control that has some.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform {
class Form;
class Timer;
}  // namespace platform

namespace glim {

inline constexpr int kHelpPollMs = 1000;
inline constexpr int kHelpFollowMs = 5;

// One tick of the poll. Nothing while another window is active or the
// pointer is still over the control seen last; otherwise helpFor gives the
// text for the control now under it (nullptr for none), show puts a text
// that is not empty on the help line, and the timer's pace follows.
void PollHelpLine(platform::Form& form, platform::Timer& timer, QPointer<QWidget>& lastSeen,
                  const std::function<QString(QWidget*)>& helpFor, const std::function<void(const QString&)>& show);

}  // namespace glim
