// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver/BlankForm.h"

#include "main/InputWatch.h"
#include "main/Password.h"
#include "platform/Services.h"

namespace glim {

namespace {

platform::FormDesign Design() {
  platform::FormDesign design;
  design.border = platform::Border::None;
  design.maximized = true;
  design.backColor = QColor(0, 0, 0);
  design.keyPreview = true;
  design.role = platform::WindowRole::Backdrop;
  return design;
}

}  // namespace

BlankForm::BlankForm() : Form(QStringLiteral("BlankForm"), Design(), {}) { platform::registerForm(Notice); }

// Loading the window by any first use of it also shows it. Shown first, so
// that the lock has a window on the screen to hold the input for.
void BlankForm::formLoad() {
  show();
  platform::services().inputLock->lock(window(), [this](platform::InputHeld held) { ShowLockState(held); });
}

void BlankForm::formUnload() {
  platform::services().inputLock->unlock();
  Notice.unload();
}

void BlankForm::keyDown(QKeyEvent* /*event*/) { HandleKeyInterrupt(); }

void BlankForm::mouseDown(int /*x*/, int /*y*/) { HandleInterrupt(); }

// The pointer resting on the top-left corner does not count as a movement.
void BlankForm::mouseMove(int x, int y) {
  if (x != 0 || y != 0) HandleInterrupt();
}

// Only a run guarded by a password counts as locked, so only such a run says
// that it is not. A report after End closed the window touches nothing:
// touching would load it again.
void BlankForm::ShowLockState(platform::InputHeld held) {
  if (!loaded()) return;
  if (held.all() || !PasswordGuardsQuitting()) {
    Notice.unload();
    return;
  }
  Notice.ShowMissing(held);
}

}  // namespace glim
