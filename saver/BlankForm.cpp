#include "saver/BlankForm.h"

#include "main/InputWatch.h"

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

}  // namespace

BlankForm::BlankForm() : Form(QStringLiteral("BlankForm"), Design(), {}) {}

// Loading the window by any first use of it also shows it.
void BlankForm::formLoad() { show(); }

void BlankForm::keyDown(QKeyEvent* /*event*/) { HandleKeyInterrupt(); }

void BlankForm::mouseDown(int /*x*/, int /*y*/) { HandleInterrupt(); }

// The pointer resting on the top-left corner does not count as a movement.
void BlankForm::mouseMove(int x, int y) {
  if (x != 0 || y != 0) HandleInterrupt();
}

}  // namespace glim
