// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver/Banner.h"

#include <QFontMetrics>
#include <algorithm>

#include "main/InputWatch.h"
#include "main/Palette.h"
#include "main/Plumbing.h"
#include "main/Shared.h"
#include "platform/window/Controls.h"
#include "platform/Services.h"
#include "platform/window/Twips.h"
#include "saver/RandomRow.h"

namespace glim {

namespace {

const platform::FontSpec kStripFont{QStringLiteral("MS Sans Serif"), 24, true};
const QString kRandom = QStringLiteral("(Random)");

platform::FormDesign Design() {
  platform::FormDesign design;
  design.border = platform::Border::None;
  design.backColor = QColor(0, 0, 0);
  design.role = platform::WindowRole::Strip;
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::ControlKind;
  return {
      {.name = QStringLiteral("Picture1"), .kind = ControlKind::Picture, .width = 20, .height = 600,
       .font = kStripFont, .backColor = QColor(0, 0, 0)},
      {.name = QStringLiteral("Label1"), .kind = ControlKind::Label, .font = kStripFont, .visible = false,
       .autoSize = true},
      {.name = QStringLiteral("Timer1"), .kind = ControlKind::Timer, .interval = 0},
      {.name = QStringLiteral("Timer2"), .kind = ControlKind::Timer, .interval = 0},
  };
}

platform::ScreenPointer& Pointer() { return *platform::services().pointer; }

// The quote source the settings select.
enum class QuoteSource { Single, Random, None, Unset };

QuoteSource CurrentQuoteSource() {
  if (settings.QuipType == 0 && !settings.StaticText.isEmpty()) return QuoteSource::Single;
  if (settings.QuipType == 1) return QuoteSource::Random;
  if (settings.QuipType == 2) return QuoteSource::None;
  return QuoteSource::Unset;
}

}  // namespace

Banner::Banner() : Form(QStringLiteral("Banner"), Design(), Controls()) {}

void Banner::connectControls() {
  timer(QStringLiteral("Timer1")).onTick([this] { timer1Timer(); });
  timer(QStringLiteral("Timer2")).onTick([this] { timer2Timer(); });
  onDesktopChange([this] { desktopChange(); });
}

// The strip follows the blank screen onto a monitor that came or changed.
void Banner::desktopChange() {
  if (settings.Position != 3) PlaceStrip();
}

void Banner::formLoad() {
  ClosePopups();
  platform::Timer& timer2 = timer(QStringLiteral("Timer2"));
  timer2.setInterval(1000);
  timer2.setEnabled(true);
  run.RunState = 1;
}

void Banner::keyDown(QKeyEvent* /*event*/) { HandleKeyInterrupt(); }

void Banner::mouseDown(int /*x*/, int /*y*/) { HandleInterrupt(); }

void Banner::timer2Timer() { RunSequencer(); }

void Banner::AfterWait(qint16 next) {
  if (++WaitTicks < 2) return;
  WaitTicks = 0;
  run.RunState = next;
}

void Banner::RunSequencer() {
  switch (run.RunState) {
    case 1:
      Pointer().set(platform::PointerShape::Hourglass);
      run.InputArmed = False;
      if (settings.Position != 3) LayoutBanner();
      run.RunState = 2;
      break;
    case 2:
      ShowBlankScreen();
      WaitTicks = 0;
      run.RunState = 3;
      break;
    case 3:
      AfterWait(4);
      break;
    case 4:
      StartSaver();
      run.RunState = 5;
      break;
    case 5:
      AfterWait(6);
      break;
    case 6:
      if (settings.Position != 3) {
        RaiseBanner();
        timer(QStringLiteral("Timer1")).setEnabled(true);
        timer(QStringLiteral("Timer1")).setInterval(50);
      }
      timer(QStringLiteral("Timer2")).setEnabled(false);
      run.InputArmed = True;
      Pointer().set(platform::PointerShape::Default);
      run.RunState = 7;
      break;
    default:
      break;
  }
}

void Banner::LayoutBanner() {
  timer(QStringLiteral("Timer1")).setEnabled(false);
  PlaceStrip();
  setControlHeight(QStringLiteral("Picture1"), 600);
  setControlWidth(QStringLiteral("Picture1"), 20);
  setControlTop(QStringLiteral("Picture1"), 0);
}

// As wide as the blank screen, which covers every monitor; its height on the
// screen (the primary monitor) by Position.
void Banner::PlaceStrip() {
  platform::Form& blank = platform::form(QStringLiteral("BlankForm"));
  setWidth(blank.width());
  setHeight(600);
  const QRect screen = platform::screenTwips();
  switch (settings.Position) {
    case 0: move(blank.left(), screen.y() + 100); break;
    case 1: move(blank.left(), screen.y() + screen.height() / 2 - 300); break;
    case 2: move(blank.left(), screen.y() + screen.height() - 700); break;
    default: move(blank.left(), top()); break;
  }
}

// The command is made afresh for every run: a draw that finds no saver (an
// emptied Savers table) starts none, rather than the one before with a second
// " /s".
void Banner::StartSaver() {
  run.SaverCommand.clear();
  if (settings.ComboSelect == kRandom) {
    DrawRandomSaver();
  } else {
    run.SaverCommand = settings.ComboSelect;
  }
  if (run.SaverCommand.isEmpty()) return;
  run.SaverCommand += QStringLiteral(" /s");
  RunProgram(run.SaverCommand);
}

void Banner::ShowBlankScreen() { platform::form(QStringLiteral("BlankForm")).show(); }

void Banner::RaiseBanner() {
  control<platform::PictureBox>(QStringLiteral("Picture1"))->cls();
  DrawnWidth = 0;
  setControlLeft(QStringLiteral("Picture1"), -(controlWidth(QStringLiteral("Picture1")) + 200));
  timer(QStringLiteral("Timer1")).setEnabled(true);
  MakeTopmost(*this);
  show();
}

// Only Picture1 moves between passes; its text is measured and drawn once a pass.
void Banner::timer1Timer() {
  MakeTopmost(*this);
  const QString picture = QStringLiteral("Picture1");
  setControlLeft(picture, controlLeft(picture) - 50);
  if (TextHasLeft()) StartPass();
}

// The text has left the screen when the last column drawn of it has, as the
// screen shows it. Its width ends in the last letter's side bearing, a few
// blank columns: waiting for those as well would leave the strip empty for
// a step more before the next text comes in, a still strip once a pass.
bool Banner::TextHasLeft() {
  return control<platform::PictureBox>(QStringLiteral("Picture1"))->x() + DrawnWidth <= 0;
}

void Banner::StartPass() {
  auto* picture = control<platform::PictureBox>(QStringLiteral("Picture1"));
  picture->setForeColor(QBColor(RandomIndex(15)));
  if (++PassCount >= 2) PassCount = 0;
  if (!ChooseBannerText(PassCount)) return;
  setCaption(QStringLiteral("Label1"), BannerText);
  setControlWidth(QStringLiteral("Picture1"), controlWidth(QStringLiteral("Label1")));
  picture->cls();
  picture->print(BannerText);
  DrawnWidth = std::clamp(QFontMetrics(picture->font()).boundingRect(BannerText).right() + 1, 0, picture->width());
  // The text enters from the strip's right edge, the desktop's.
  setControlLeft(QStringLiteral("Picture1"), width());
  MakeTopmost(*this);
  show();
}

bool Banner::ChooseBannerText(qint16 pass) {
  const QuoteSource source = CurrentQuoteSource();
  const bool personal = settings.PersonalMsg != False && !settings.MessageText.isEmpty();
  if (source == QuoteSource::None && !personal) {
    timer(QStringLiteral("Timer1")).setEnabled(false);
    hide();
    return false;
  }
  const bool quotePass = !personal || pass == 1;
  if (quotePass && source == QuoteSource::Single) {
    BannerText = settings.StaticText;
  } else if (quotePass && source == QuoteSource::Random) {
    DrawRandomQuote();
  } else if (personal) {
    BannerText = settings.MessageText;
  } else if (pass == 0 && settings.QuipType == 0) {
    BannerText = settings.StaticText;
  }
  return true;
}

void Banner::DrawRandomQuote() {
  if (auto quote = DrawRandomRow(QStringLiteral("Sayings"), QStringLiteral("Saying"), [this] { ReportQuoteError(); })) {
    BannerText = *quote;
    settings.StaticText = *quote;
  }
}

// Once a run: a quote table that cannot be read fails on every pass. The box
// does not wait, so that it never keeps the mouse from ending or
// interrupting the run, and it goes with the strip.
void Banner::ReportQuoteError() {
  if (QuoteErrorReported) return;
  QuoteErrorReported = true;
  platform::services().messageBoxes->notify(QStringLiteral("Error retrieving Quote"), platform::MB_OK,
                                            QStringLiteral("Glimmerby"), window());
}

void Banner::DrawRandomSaver() {
  if (auto file = DrawRandomRow(QStringLiteral("Savers"), QStringLiteral("SaverFile"))) {
    run.SaverCommand = Trim(WindowsDir()) + QStringLiteral("\\") + *file;
  }
}

}  // namespace glim
