// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs that a child of this process starts and leaves behind. A
// program started detached loses its parent at once; as the subreaper of its
// descendants, this process adopts it instead of init, so that it can still
// be ended and reaped once the child that started it is gone.
#include <sys/types.h>

#include <vector>

namespace platform {

// Makes this process the subreaper of its descendants.
void adoptOrphans();

// This process's children outside its own process group, but except: the
// programs it adopted. The children it starts itself stay in its group (a
// Qt process, which Qt waits for), unless started in a group of their own
// as the supervised child is, which is named as except.
std::vector<pid_t> adoptedChildren(pid_t except);

// Reaps those of the children that have ended and returns the others.
std::vector<pid_t> reapEnded(const std::vector<pid_t>& children);

}  // namespace platform
