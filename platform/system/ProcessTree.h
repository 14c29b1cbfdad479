// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who started a process, from /proc.
#include <sys/types.h>

namespace platform {

// True when the process is ancestor itself or one it started, directly or
// through its children that still run. A process that is gone descends from
// nothing.
bool descendsFrom(pid_t pid, pid_t ancestor);

}  // namespace platform
