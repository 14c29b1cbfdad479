// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver/Feature.h"

#include "main/Password.h"
#include "main/Plumbing.h"
#include "main/Resume.h"
#include "main/Shared.h"
#include "main/TestRunEnd.h"
#include "platform/Services.h"
#include "platform/window/Twips.h"
#include "store/Error.h"

namespace glim {

namespace {

constexpr int kTimeOutMs = 64000;
const QString kCountUnavailable = QStringLiteral("Message count not available");
// The widest count the label is laid out for.
const QString kWidestCount = QStringLiteral("9999 Message(s) Waiting\n 9999 New");

platform::FormDesign Design() {
  platform::FormDesign design;
  design.border = platform::Border::Thin;
  design.width = 2790;
  design.role = platform::WindowRole::Dialog;
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::ControlKind;
  return {
      {.name = QStringLiteral("Command3"), .kind = ControlKind::Button, .left = 120, .top = 120, .width = 2535,
       .height = 375, .caption = QStringLiteral("&Quit Glimmerby"), .tabIndex = 0, .isDefault = true},
      {.name = QStringLiteral("Command4"), .kind = ControlKind::Button, .left = 120, .top = 480, .width = 2535,
       .height = 375, .caption = QStringLiteral("&Resume Glimmerby"), .tabIndex = 1},
      {.name = QStringLiteral("Command2"), .kind = ControlKind::Button, .left = 120, .top = 840, .width = 2535,
       .height = 375, .caption = QStringLiteral("&Check Messages"), .tabIndex = 2},
      {.name = QStringLiteral("Command1"), .kind = ControlKind::Button, .left = 120, .top = 1200, .width = 2535,
       .height = 375, .caption = QStringLiteral("&Leave a Message"), .tabIndex = 3},
      {.name = QStringLiteral("Label1"), .kind = ControlKind::Label, .left = 240, .top = 1680, .width = 2415,
       .height = 375, .runTimeCaptions = {kWidestCount, kCountUnavailable}, .transparent = true},
      {.name = QStringLiteral("Timer1"), .kind = ControlKind::Timer, .interval = 0},
  };
}

platform::Form& Window(const char* name) { return platform::form(QString::fromLatin1(name)); }

// A number as the classic Str$ writes it: one leading position for the sign,
// a blank for a number that is not negative.
QString Str(int n) { return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n); }

}  // namespace

Feature::Feature() : Form(QStringLiteral("Feature"), Design(), Controls()) {}

void Feature::connectControls() {
  onClick(QStringLiteral("Command1"), [this] { command1Click(); });
  onClick(QStringLiteral("Command2"), [this] { command2Click(); });
  onClick(QStringLiteral("Command3"), [this] { command3Click(); });
  onClick(QStringLiteral("Command4"), [this] { command4Click(); });
  timer(QStringLiteral("Timer1")).onTick([this] { timer1Timer(); });
}

void Feature::formLoad() {
  platform::Timer& timer1 = timer(QStringLiteral("Timer1"));
  timer1.setInterval(kTimeOutMs);
  timer1.setEnabled(true);
  Window("Banner").unload();
  const int buttonHeight = controlHeight(QStringLiteral("Command1"));
  const int margin = controlTop(QStringLiteral("Command3"));
  if (settings.TakeMessages == False) {
    setHeight(2 * buttonHeight + 2 * margin);
    setControlVisible(QStringLiteral("Command2"), false);
    setControlVisible(QStringLiteral("Command1"), false);
  } else {
    setHeight(5 * buttonHeight + 3 * margin);
    ShowMessageCount();
  }
  const QRect screen = platform::screenTwips();
  move(screen.x() + screen.width() / 2 - width() / 2, screen.y() + screen.height() / 4 - height() / 2);
  MakeTopmost(*this);
  platform::services().windows->setSysModal(window());
  run.FeatureLoaded = True;
  show();
}

void Feature::formUnload() { run.FeatureLoaded = False; }

// The menu must come up usable even when the data file cannot be read; the
// label then says that the count is missing.
void Feature::ShowMessageCount() {
  int n = 0;
  try {
    n = StoredMessageCount();
  } catch (const store::Error&) {
    setCaption(QStringLiteral("Label1"), kCountUnavailable);
    return;
  }
  const int m = n - run.SeenMessageCount;
  setCaption(QStringLiteral("Label1"),
             Trim(Str(n) + QStringLiteral(" Message(s) Waiting\n") + Str(m) + QStringLiteral(" New")));
}

void Feature::command1Click() {
  platform::Form& messager = Window("Messager");
  messager.show();
  messager.setFocusTo(QStringLiteral("FromText"));
}

void Feature::command2Click() {
  if (settings.UsePassword != False) {
    run.PassMode = 4;
    Window("Pass").load();
    return;
  }
  Window("Reader").show();
}

void Feature::command3Click() {
  if (PasswordGuardsQuitting()) {
    run.PassMode = 5;
    platform::Form& pass = Window("Pass");
    pass.load();
    pass.setFocusTo(QStringLiteral("Text1"));
    return;
  }
  if (run.RunOrigin == QLatin1String("Config")) {
    Window("BlankForm").unload();
    unload();
    ReturnToConfig();
    return;
  }
  platform::services().programEnd->end();
}

void Feature::command4Click() {
  timer(QStringLiteral("Timer1")).setEnabled(false);
  ResumeSaver(BannerRestart::UnloadReload);
}

void Feature::timer1Timer() { command4Click(); }

}  // namespace glim
