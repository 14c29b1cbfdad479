// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/Messager.h"

#include <chrono>

#include "main/Plumbing.h"
#include "main/Resume.h"
#include "main/Shared.h"
#include "messages/Popups.h"
#include "platform/Services.h"
#include "platform/window/Twips.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

const platform::FontSpec kLabelFont{QStringLiteral("MS Sans Serif"), 9.75, true};

platform::FormDesign Design() {
  platform::FormDesign design;
  design.caption = QStringLiteral("Leave a Message");
  design.width = 6060;
  design.height = 5280;
  design.font = {QStringLiteral("MS Sans Serif"), 12, true};
  design.role = platform::WindowRole::Dialog;
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::Align;
  using platform::ControlKind;
  return {
      {.name = QStringLiteral("Label2"), .kind = ControlKind::Label, .left = 120, .top = 240, .width = 855,
       .height = 255, .caption = QStringLiteral("&From:"), .font = kLabelFont, .align = Align::Right,
       .transparent = true},
      {.name = QStringLiteral("Panel3D2"), .kind = ControlKind::Panel, .left = 1080, .top = 120, .width = 3615,
       .height = 495},
      {.name = QStringLiteral("FromText"), .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 3375,
       .height = 285, .parent = QStringLiteral("Panel3D2"), .tabIndex = 1, .maxLength = 35, .pastes = false},
      {.name = QStringLiteral("Label1"), .kind = ControlKind::Label, .left = 360, .top = 720, .width = 1935,
       .height = 255, .caption = QStringLiteral("&Message:"), .font = kLabelFont, .transparent = true},
      {.name = QStringLiteral("Panel3D3"), .kind = ControlKind::Panel, .left = 240, .top = 960, .width = 5655,
       .height = 3135},
      {.name = QStringLiteral("MsgText"), .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 5415,
       .height = 2895, .parent = QStringLiteral("Panel3D3"), .tabIndex = 2, .maxLength = 3000, .multiLine = true,
       .pastes = false},
      {.name = QStringLiteral("Command2"), .kind = ControlKind::Button, .left = 3480, .top = 4320, .width = 975,
       .height = 495, .caption = QStringLiteral("&Cancel"), .tabIndex = 3, .isCancel = true},
      // Not the default button: Enter in the message box starts a new line.
      {.name = QStringLiteral("Command1"), .kind = ControlKind::Button, .left = 4800, .top = 4320, .width = 975,
       .height = 495, .caption = QStringLiteral("&OK"), .tabIndex = 4},
  };
}

// A passer-by waits for the message to be stored: longer than other writes
// wait for another process's lock, but never for ever.
constexpr std::chrono::seconds kStoreWait{30};

void ReportNotStored() {
  platform::Services& services = platform::services();
  services.beeper->beep();
  services.messageBoxes->show(QStringLiteral("Sorry, but your message could not be stored:\n"
                                             "the Glimmerby data file can not be written.\n"
                                             "Your message is still here: press OK to try again, or Cancel."),
                              platform::MB_OK | platform::MB_ICONSTOP, QStringLiteral("Message Not Stored"));
}

}  // namespace

Messager::Messager() : Form(QStringLiteral("Messager"), Design(), Controls()) {}

void Messager::connectControls() {
  onClick(QStringLiteral("Command1"), [this] { command1Click(); });
  onClick(QStringLiteral("Command2"), [this] { command2Click(); });
  onClick(QStringLiteral("Label1"), [this] { label1Click(); });
  onClick(QStringLiteral("Label2"), [this] { label2Click(); });
}

void Messager::formLoad() {
  platform::form(QStringLiteral("Banner")).unload();
  UnloadReplaced(run.FeatureLoaded, QStringLiteral("Feature"));
  UnloadReplaced(run.PassLoaded, QStringLiteral("Pass"));
  platform::services().windows->setSysModal(window());
  run.MessagerLoaded = True;
  const QRect screen = platform::screenTwips();
  move(screen.x() + (screen.width() - width()) / 2, screen.y() + screen.height() / 8);
  EmptyBoxes();
  MakeTopmost(*this);
  show();
  setFocusTo(QStringLiteral("FromText"));
}

// A message that could not be stored stays in the window, so that the
// passer-by can try again or cancel.
void Messager::command1Click() {
  const QString from = caption(QStringLiteral("FromText"));
  const QString message = caption(QStringLiteral("MsgText"));
  if (!Trim(message).isEmpty() && !Trim(from).isEmpty() && !StoreMessage(from, message)) {
    setFocusTo(QStringLiteral("MsgText"));
    return;
  }
  EmptyBoxes();
  ResumeSaver(BannerRestart::UnloadReload);
}

// The update is its own transaction, synced to disk before it returns: the
// message survives whatever happens to the process once the saver resumes.
bool Messager::StoreMessage(const QString& from, const QString& message) {
  const QDateTime when = platform::services().clock->now();
  try {
    store::Database db = store::Database::open(databasePath(), kStoreWait);
    store::RecordSet messages = db.openRecordset(QStringLiteral("Messages"));
    messages.addNew();
    messages.setField(QStringLiteral("From"), from);
    messages.setField(QStringLiteral("When"), when);
    messages.setField(QStringLiteral("Message"), message);
    messages.update();
    return true;
  } catch (const store::Error&) {
    ReportNotStored();
    return false;
  }
}

void Messager::command2Click() {
  EmptyBoxes();
  ResumeSaver(BannerRestart::LoadOnly);
}

void Messager::formUnload() {
  EmptyBoxes();
  platform::Form& banner = platform::form(QStringLiteral("Banner"));
  banner.load();
  MakeTopmost(banner);
}

void Messager::label1Click() { setFocusTo(QStringLiteral("MsgText")); }

void Messager::label2Click() { setFocusTo(QStringLiteral("FromText")); }

void Messager::EmptyBoxes() {
  setCaption(QStringLiteral("FromText"), QString());
  setCaption(QStringLiteral("MsgText"), QString());
}

}  // namespace glim
