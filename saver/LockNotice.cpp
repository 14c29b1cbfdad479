// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver/LockNotice.h"

#include "platform/window/Twips.h"

namespace glim {

namespace {

constexpr int kMargin = 120;

platform::FormDesign Design() {
  platform::FormDesign design;
  design.border = platform::Border::Thin;
  design.backColor = QColor(255, 255, 255);
  design.height = 375 + 2 * kMargin;
  design.role = platform::WindowRole::Notice;
  return design;
}

// Dark on white, so that it reads over every colour of the blank screen and
// over any saver.
std::vector<platform::ControlDesign> Controls() {
  return {
      {.name = QStringLiteral("Label1"), .kind = platform::ControlKind::Label, .left = kMargin, .top = kMargin,
       .height = 375, .font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 12, true}, .autoSize = true,
       .backColor = QColor(255, 255, 255)},
  };
}

QString Missing(platform::InputHeld held) {
  if (!held.keyboard && !held.pointer) return QStringLiteral("the keyboard and the pointer");
  return held.keyboard ? QStringLiteral("the pointer") : QStringLiteral("the keyboard");
}

}  // namespace

LockNotice::LockNotice() : Form(QStringLiteral("LockNotice"), Design(), Controls()) {}

// Near the top left of the screen, clear of the menu and the dialogs.
void LockNotice::formLoad() {
  const QRect screen = platform::screenTwips();
  move(screen.x() + 240, screen.y() + 900);
}

void LockNotice::ShowMissing(platform::InputHeld held) {
  setCaption(QStringLiteral("Label1"),
             QStringLiteral("This screen is not locked: another program holds ") + Missing(held) +
                 QStringLiteral("."));
  setWidth(controlWidth(QStringLiteral("Label1")) + 2 * kMargin);
  show();
}

}  // namespace glim
