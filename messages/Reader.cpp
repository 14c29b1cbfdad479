// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/Reader.h"

#include "main/Plumbing.h"
#include "main/Resume.h"
#include "main/Shared.h"
#include "messages/Popups.h"
#include "platform/Services.h"
#include "platform/window/Twips.h"
#include "store/Error.h"

namespace glim {

namespace {

platform::FormDesign Design() {
  platform::FormDesign design;
  design.caption = QStringLiteral("Read Messages");
  design.controlBox = true;
  design.width = 6135;
  design.height = 5295;
  design.role = platform::WindowRole::Dialog;
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::Align;
  using platform::ControlKind;
  const QString data = QStringLiteral("Data1");
  return {
      {.name = QStringLiteral("Label1"), .kind = ControlKind::Label, .left = 0, .top = 240, .width = 735,
       .height = 255, .caption = QStringLiteral("From"), .font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 9.75, true},
       .align = Align::Right, .transparent = true},
      {.name = QStringLiteral("Panel3D1"), .kind = ControlKind::Panel, .left = 720, .top = 120, .width = 3975,
       .height = 495},
      {.name = QStringLiteral("FromText"), .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 3735,
       .height = 285, .parent = QStringLiteral("Panel3D1"), .tabIndex = 0, .dataSource = data,
       .dataField = QStringLiteral("From"), .pastes = false},
      {.name = QStringLiteral("Label2"), .kind = ControlKind::Label, .left = 0, .top = 720, .width = 735,
       .height = 255, .caption = QStringLiteral("When:"), .align = Align::Right, .transparent = true},
      {.name = QStringLiteral("Panel3D2"), .kind = ControlKind::Panel, .left = 720, .top = 600, .width = 3975,
       .height = 495},
      {.name = QStringLiteral("When"), .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 3735,
       .height = 285, .parent = QStringLiteral("Panel3D2"), .tabIndex = 1, .dataSource = data,
       .dataField = QStringLiteral("When"), .pastes = false},
      {.name = QStringLiteral("Panel3D3"), .kind = ControlKind::Panel, .left = 240, .top = 1200, .width = 5655,
       .height = 3135},
      {.name = QStringLiteral("Message"), .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 5415,
       .height = 2895, .parent = QStringLiteral("Panel3D3"), .tabIndex = 2, .multiLine = true, .dataSource = data,
       .dataField = QStringLiteral("Message"), .pastes = false},
      // 17 leading blanks put the caption in the middle of the bar.
      {.name = data, .kind = ControlKind::Data, .left = 360, .top = 4320, .width = 5415, .height = 270,
       .caption = QStringLiteral("                 Page Through Messages"),
       .recordSource = QStringLiteral("Messages")},
      {.name = QStringLiteral("Deleter"), .kind = ControlKind::Button, .left = 2400, .top = 4680, .width = 1575,
       .height = 495, .caption = QStringLiteral("&Delete Message"), .tabIndex = 4},
      {.name = QStringLiteral("BtnCancel"), .kind = ControlKind::Button, .left = 4200, .top = 4680, .width = 1575,
       .height = 495, .caption = QStringLiteral("&OK"), .tabIndex = 3, .isDefault = true, .isCancel = true},
  };
}

void Report(const QString& text, const QString& title) {
  platform::Services& services = platform::services();
  services.beeper->beep();
  services.messageBoxes->show(text, platform::MB_OK | platform::MB_ICONSTOP, title);
}

}  // namespace

Reader::Reader() : Form(QStringLiteral("Reader"), Design(), Controls()) {}

void Reader::connectControls() {
  onClick(QStringLiteral("BtnCancel"), [this] { btnCancelClick(); });
  onClick(QStringLiteral("Deleter"), [this] { deleterClick(); });
}

platform::DataControl& Reader::Data1() { return *control<platform::DataControl>(QStringLiteral("Data1")); }

// The data control opens its record set once this handler has named the file.
void Reader::formLoad() {
  Data1().setDatabaseName(databasePath());
  UnloadReplaced(run.FeatureLoaded, QStringLiteral("Feature"));
  UnloadReplaced(run.PassLoaded, QStringLiteral("Pass"));
  run.ReaderLoaded = True;
  const QRect screen = platform::screenTwips();
  move(screen.x() + (screen.width() - width()) / 2, screen.y() + screen.height() / 8);
  MakeTopmost(*this);
  show();
  platform::services().windows->setSysModal(window());
}

void Reader::formActivate() {
  WritePendingEdit();
  Data1().refresh();
}

// A data file that refuses the delete is said to be one: there may well be a
// current record.
void Reader::deleterClick() {
  platform::DataControl& data = Data1();
  try {
    data.deleteCurrent();
    data.updateRecord();
    data.moveNext();
  } catch (const store::WriteError&) {
    Report(QStringLiteral("Sorry, but the message could not be deleted:\nthe Glimmerby data file can not be written."),
           QStringLiteral("Delete a Record"));
  } catch (const store::Error&) {
    Report(QStringLiteral("There is no current record to be deleted."), QStringLiteral("Delete a Record"));
  }
}

void Reader::btnCancelClick() { ResumeSaver(BannerRestart::LoadOnly); }

void Reader::formUnload() {
  WritePendingEdit();
  CountSeenMessages();
  // Closed by its close box the reader gives the screen back as OK does: the
  // mouse stays unarmed until the banner's sequence arms it again.
  run.InputArmed = False;
  platform::Form& banner = platform::form(QStringLiteral("Banner"));
  banner.load();
  MakeTopmost(banner);
}

// On unload this runs inside the banner's load: a failure here must not stop
// the saver from starting again, so it is reported and the edit given up.
void Reader::WritePendingEdit() {
  try {
    Data1().updateRecord();
  } catch (const store::Error&) {
    Report(QStringLiteral("Sorry, but the changes to this message could not be stored."), QStringLiteral("Uh oh!"));
  }
}

void Reader::CountSeenMessages() {
  try {
    run.SeenMessageCount = StoredMessageCount();
  } catch (const store::Error&) {
    // A data file that cannot be read leaves the count as it was: the menu
    // then reports no messages as new rather than all of them.
  }
}

}  // namespace glim
