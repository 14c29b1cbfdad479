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

// This process's children, but except.
std::vector<pid_t> childrenBut(pid_t except);

// Reaps those of the children that have ended and returns the others.
std::vector<pid_t> reapEnded(const std::vector<pid_t>& children);

}  // namespace platform
