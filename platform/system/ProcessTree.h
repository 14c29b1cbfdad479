// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who started a process, and what else /proc tells of it.
#include <sys/types.h>

namespace platform {

// The fields of /proc/<pid>/stat after the command name, which is in
// parentheses and may itself hold blanks and parentheses.
constexpr int kStatParent = 1;
constexpr int kStatGroup = 2;

// A number of /proc/<pid>/stat, counted after the command name; 0 when the
// process is gone or the field is not there. An ended child not yet reaped
// still has its fields.
pid_t statNumber(pid_t pid, int field);

// True when the process is ancestor itself or one it started, directly or
// through its children that still run. A process that is gone descends from
// nothing.
bool descendsFrom(pid_t pid, pid_t ancestor);

}  // namespace platform
