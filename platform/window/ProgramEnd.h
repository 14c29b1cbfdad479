#pragma once
// End: the immediate stop of the whole program.
#include <memory>

namespace platform {

class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  // End: releases the input lock, closes every window at once, without unload
  // handlers, and ends the process when the current handler returns. Under
  // test it is recorded.
  virtual void end() = 0;
  virtual bool ended() const = 0;
};

// The desktop's: closes every registered window and leaves the event loop.
std::unique_ptr<ProgramEnd> makeEventLoopEnd();

}  // namespace platform
