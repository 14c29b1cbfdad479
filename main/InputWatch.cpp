// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/InputWatch.h"

#include "main/Password.h"
#include "main/Shared.h"
#include "main/TestRunEnd.h"
#include "platform/window/Form.h"
#include "platform/Services.h"

namespace glim {

namespace {

platform::Form& Window(const char* name) { return platform::form(QString::fromLatin1(name)); }

void StopRun() {
  if (run.RunOrigin == QLatin1String("Config")) {
    Window("BlankForm").unload();
    Window("Banner").unload();
    ReturnToConfig();
    return;
  }
  platform::services().programEnd->end();
}

}  // namespace

void HandleInterrupt() {
  if (run.InputArmed == False) return;
  // The run holds the keyboard and the pointer, so the saver started
  // underneath never sees the input that would end it: it is ended here, by
  // the same movement, click or key. A resume starts a fresh one.
  platform::services().starter->endStarted();
  if (!PasswordGuardsQuitting() && settings.TakeMessages == False) {
    StopRun();
    return;
  }
  Window("Feature").load();
}

// Keys are ignored until the start-up sequence has armed the input, as the
// mouse is: a key then would close the strip and stop the sequence for good,
// and its queued Enter would come back to the blank screen without end.
// Closing the strip sends no mouse report here, so the interrupt is handled
// at once.
void HandleKeyInterrupt() {
  if (run.InputArmed == False) return;
  Window("Banner").unload();
  platform::services().keys->queueEnter();
  HandleInterrupt();
}

}  // namespace glim
