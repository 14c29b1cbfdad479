// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/AboutIt.h"

#include <QStringList>

#include "main/Palette.h"
#include "main/Plumbing.h"
#include "platform/window/Controls.h"

namespace glim {

namespace {

const QString kTickerText = QStringLiteral("Thank you for running Glimmerby!");
const QStringList kContactLines = {
    QStringLiteral("Free software under the GNU GPL, version 3 or later."),
    QStringLiteral("glimmerby@brindlecote.example"),
    QStringLiteral("https://brindlecote.example/glimmerby"),
};
constexpr int kStepTwips = 60;
constexpr int kPassEndTwips = 20;
constexpr int kLightGrey = 7;
constexpr int kBlue = 1;

platform::FontSpec SansSerif(double points, bool bold, bool italic = false) {
  return {QStringLiteral("MS Sans Serif"), points, bold, italic};
}

platform::FormDesign Design() {
  platform::FormDesign design;
  design.border = platform::Border::Thin;
  design.width = 5370;
  design.height = 2730;
  design.owner = QStringLiteral("Config");
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::Align;
  using platform::ControlKind;
  const QString panel = QStringLiteral("Panel3D1");
  return {
      {.name = panel, .kind = ControlKind::Panel, .width = 5370, .height = 2730},
      {.name = QStringLiteral("Label2"), .kind = ControlKind::Label, .left = 120, .top = 240, .height = 555,
       .caption = QStringLiteral("Glimmerby"), .parent = panel, .font = SansSerif(24, false, true),
       .transparent = true, .autoSize = true, .foreColor = QColor(0, 0, 255)},
      {.name = QStringLiteral("Label3"), .kind = ControlKind::Label, .left = 3240, .top = 240, .height = 195,
       .caption = QStringLiteral("TM"), .parent = panel, .font = SansSerif(8.25, false), .transparent = true,
       .autoSize = true},
      {.name = QStringLiteral("Label4"), .kind = ControlKind::Label, .left = 3840, .top = 480, .width = 1215,
       .height = 255, .caption = QStringLiteral("Version 1.0"), .parent = panel, .transparent = true},
      {.name = QStringLiteral("Frame3D1"), .kind = ControlKind::Panel, .left = 120, .top = 750, .width = 5175,
       .height = 475, .parent = panel},
      {.name = QStringLiteral("Picture1"), .kind = ControlKind::Picture, .left = 5, .top = 120, .height = 325,
       .parent = QStringLiteral("Frame3D1"), .font = SansSerif(12, true), .backColor = QColor(192, 192, 192)},
      {.name = QStringLiteral("Label5"), .kind = ControlKind::Label, .left = 2655, .top = 1275, .width = 2400,
       .height = 255, .caption = QStringLiteral("Software by"), .parent = panel, .font = SansSerif(8.25, false),
       .align = Align::Right, .transparent = true},
      {.name = QStringLiteral("Label1"), .kind = ControlKind::Label, .left = 2160, .top = 1440, .width = 2895,
       .height = 435, .caption = QStringLiteral("Brindlecote"), .parent = panel, .font = SansSerif(18, true),
       .align = Align::Right, .transparent = true, .foreColor = QColor(255, 0, 0)},
      {.name = QStringLiteral("Address"), .kind = ControlKind::Label, .left = 360, .top = 1920, .width = 4695,
       .height = 615, .parent = panel, .font = SansSerif(8.25, false), .align = Align::Right, .transparent = true},
      {.name = QStringLiteral("BannerLabel"), .kind = ControlKind::Label, .height = 330, .parent = panel,
       .font = SansSerif(12, true), .visible = false, .autoSize = true},
      {.name = QStringLiteral("Command1"), .kind = ControlKind::Button, .left = 360, .top = 2040, .width = 855,
       .height = 375, .caption = QStringLiteral("&OK"), .parent = panel, .tabIndex = 0, .isCancel = true},
      {.name = QStringLiteral("Timer1"), .kind = ControlKind::Timer, .interval = 100},
  };
}

}  // namespace

AboutIt::AboutIt() : Form(QStringLiteral("AboutIt"), Design(), Controls()) {}

void AboutIt::connectControls() {
  onClick(QStringLiteral("Command1"), [this] { command1Click(); });
  timer(QStringLiteral("Timer1")).onTick([this] { timer1Timer(); });
}

void AboutIt::formLoad() {
  setHeight(controlHeight(QStringLiteral("Panel3D1")));
  setWidth(controlWidth(QStringLiteral("Panel3D1")));
  setCaption(QStringLiteral("Address"), kContactLines.join(QLatin1Char('\n')));
  CenterForm(*this);
  setCaption(QStringLiteral("BannerLabel"), kTickerText);
  setControlWidth(QStringLiteral("Picture1"), controlWidth(QStringLiteral("BannerLabel")));
  setControlLeft(QStringLiteral("Picture1"), -controlWidth(QStringLiteral("Frame3D1")));
  MakeTopmost(*this);
  show();
}

void AboutIt::command1Click() { unload(); }

void AboutIt::timer1Timer() {
  const QString strip = QStringLiteral("Picture1");
  const int frameWidth = controlWidth(QStringLiteral("Frame3D1"));
  setControlLeft(strip, controlLeft(strip) - kStepTwips);
  if (controlLeft(strip) + frameWidth > kPassEndTwips) return;
  auto* picture = control<platform::PictureBox>(strip);
  picture->setForeColor(QBColor(TickerColour()));
  picture->cls();
  picture->print(kTickerText);
  setControlLeft(strip, frameWidth);
}

int AboutIt::TickerColour() {
  const int colour = RandomIndex(15);
  return colour == kLightGrey ? kBlue : colour;
}

}  // namespace glim
