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
  return design;
}

// Label1: the notice shown while the input lock is wanted but not had, dark
// on white so that it reads on every colour of the blank screen.
std::vector<platform::ControlDesign> Controls() {
  return {
      {.name = QStringLiteral("Label1"), .kind = platform::ControlKind::Label, .left = 240, .top = 900, .height = 375,
       .caption = QStringLiteral("This screen is not locked: another program holds the keyboard."),
       .font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 12, true}, .visible = false,
       .autoSize = true, .backColor = QColor(255, 255, 255)},
  };
}

}  // namespace

BlankForm::BlankForm() : Form(QStringLiteral("BlankForm"), Design(), Controls()) {}

// Loading the window by any first use of it also shows it. Shown first, so
// that the lock has a window on the screen to hold the input for.
void BlankForm::formLoad() {
  show();
  if (PasswordGuardsQuitting()) {
    platform::services().inputLock->lock(window(), [this](bool locked) { ShowLockState(locked); });
  }
}

void BlankForm::formUnload() { platform::services().inputLock->unlock(); }

void BlankForm::keyDown(QKeyEvent* /*event*/) { HandleKeyInterrupt(); }

void BlankForm::mouseDown(int /*x*/, int /*y*/) { HandleInterrupt(); }

// The pointer resting on the top-left corner does not count as a movement.
void BlankForm::mouseMove(int x, int y) {
  if (x != 0 || y != 0) HandleInterrupt();
}

// A report after End closed the window touches nothing: touching would load
// it again.
void BlankForm::ShowLockState(bool locked) {
  if (loaded()) setControlVisible(QStringLiteral("Label1"), !locked);
}

}  // namespace glim
