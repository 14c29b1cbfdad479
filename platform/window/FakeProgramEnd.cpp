#include "platform/window/FakeProgramEnd.h"

#include "platform/Services.h"

namespace platform {

void FakeProgramEnd::end() {
  ++calls;
  services().inputLock->unlock();
}

void FakeProgramEnd::endAfterError() {
  end();
  status = 1;
}

}  // namespace platform
