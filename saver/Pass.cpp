// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver/Pass.h"

#include <QLineEdit>

#include "main/Password.h"
#include "main/PasswordTries.h"
#include "main/Plumbing.h"
#include "main/Resume.h"
#include "main/Shared.h"
#include "main/TestRunEnd.h"
#include "platform/Services.h"
#include "platform/window/Twips.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

const QString kOops = QStringLiteral("Oops!");
const QString kInvalid = QStringLiteral("Invalid Password");

// The prompts in Label1; a leading line feed puts a prompt on the second line.
const QString kAskCurrent = QStringLiteral("\nPlease enter your current password:");
const QString kAskPassword = QStringLiteral("\nPlease enter your password:");
const QString kAskNew = QStringLiteral("\nPlease enter new password:");
const QString kAskConfirmation = QStringLiteral("Please re-enter your\nnew password for confirmation.");
const QString kAskCurrentAgain = QStringLiteral("Please enter your current password.");
// The wait after a wrong password, in whole seconds.
const QString kWaitSeconds = QStringLiteral("Please wait %1 seconds\nbefore you try again.");
const QString kWaitSecond = QStringLiteral("Please wait 1 second\nbefore you try again.");

platform::FormDesign Design() {
  platform::FormDesign design;
  design.caption = QStringLiteral("Password");
  design.width = 3840;
  design.height = 1710;
  design.role = platform::WindowRole::Dialog;
  design.helpContext = 2;
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::ControlKind;
  return {
      {.name = QStringLiteral("Label1"), .kind = ControlKind::Label, .left = 480, .top = 120, .width = 3135,
       .height = 495,
       .runTimeCaptions = {kAskCurrent, kAskPassword, kAskNew, kAskConfirmation, kAskCurrentAgain,
                           kWaitSeconds.arg(30), kWaitSecond},
       .tabIndex = 3, .transparent = true},
      {.name = QStringLiteral("Panel3D1"), .kind = ControlKind::Panel, .left = 360, .top = 600, .width = 3135,
       .height = 495, .tabIndex = 0},
      {.name = QStringLiteral("Text1"), .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 2895,
       .height = 285, .parent = QStringLiteral("Panel3D1"), .tabIndex = 1, .password = true, .pastes = false},
      {.name = QStringLiteral("Command2"), .kind = ControlKind::Button, .left = 1680, .top = 1200, .width = 735,
       .height = 375, .caption = QStringLiteral("&Cancel"), .tabIndex = 2, .isCancel = true},
      {.name = QStringLiteral("Command1"), .kind = ControlKind::Button, .left = 2640, .top = 1200, .width = 735,
       .height = 375, .caption = QStringLiteral("&OK"), .tabIndex = 4, .isDefault = true},
      {.name = QStringLiteral("Timer1"), .kind = ControlKind::Timer, .interval = 1000, .enabled = false},
  };
}

platform::Form& Window(const char* name) { return platform::form(QString::fromLatin1(name)); }

platform::Services& sys() { return platform::services(); }

// Wrong entries and errors sound the beep first; rule violations do not.
void Warn(const QString& text) {
  sys().beeper->beep();
  sys().messageBoxes->show(text, platform::MB_OK + platform::MB_ICONEXCLAMATION, kOops);
}

void Inform(const QString& text) {
  sys().messageBoxes->show(text, platform::MB_OK + platform::MB_ICONINFORMATION, kInvalid);
}

void ReportDataFileError(const QString& text) {
  sys().beeper->beep();
  sys().messageBoxes->show(text, platform::MB_OK + platform::MB_ICONSTOP, QStringLiteral("Uh oh!"));
}

void ReportUnreadable() {
  ReportDataFileError(QStringLiteral(
      "The Glimmerby data file can not be read,\nso the password can not be checked.\nPlease try again."));
}

bool Unlocking() { return run.PassMode == 4 || run.PassMode == 5; }

QDateTime Now() { return sys().clock->now(); }

}  // namespace

Pass::Pass() : Form(QStringLiteral("Pass"), Design(), Controls()) {}

void Pass::connectControls() {
  onClick(QStringLiteral("Command1"), [this] { command1Click(); });
  onClick(QStringLiteral("Command2"), [this] { command2Click(); });
  timer(QStringLiteral("Timer1")).onTick([this] { timer1Timer(); });
}

void Pass::formLoad() {
  if (run.FeatureLoaded != False) {
    Window("Feature").unload();
    run.FeatureLoaded = False;
  }
  sys().windows->setSysModal(window());
  run.PassLoaded = True;
  const bool read = ReadStoredPassword();
  const QRect screen = platform::screenTwips();
  move(screen.x() + screen.width() / 2 - width() / 2, screen.y() + screen.height() / 2 - height() / 2);
  const bool verifyFirst = run.PassMode == 1 && !settings.Password.isEmpty();
  setCaption(QStringLiteral("Label1"), verifyFirst ? kAskCurrent : kAskPassword);
  setCaption(QStringLiteral("Text1"), QString());
  MakeTopmost(*this);
  show();
  setFocusTo(QStringLiteral("Text1"));
  if (!read) ReportUnreadable();
  if (ChecksPassword()) StartWait();
}

// A change in progress goes with the dialog.
void Pass::formUnload() {
  run.PassLoaded = False;
  PasswordRead = false;
  NewPassword.clear();
}

void Pass::formActivate() {
  if (Unlocking()) sys().windows->setSysModal(window());
}

void Pass::command1Click() {
  if (Waiting()) return;
  const QString entry = caption(QStringLiteral("Text1"));
  if (!PasswordRead && !ReadStoredPassword()) {
    ReportUnreadable();
    RetryEntry();
    return;
  }
  if (settings.Password.isEmpty() && run.PassMode == 1) run.PassMode = 2;
  switch (run.PassMode) {
    case 1: VerifyCurrent(entry); break;
    case 2: TakeNewPassword(entry); break;
    case 3: ConfirmNewPassword(entry); break;
    case 4: UnlockReader(entry); break;
    case 5: UnlockQuit(entry); break;
    default: break;
  }
}

void Pass::command2Click() {
  if (Unlocking()) {
    ResumeSaver(BannerRestart::LoadOnly);
    return;
  }
  unload();
}

void Pass::VerifyCurrent(const QString& entry) {
  if (!PasswordMatches(entry, settings.Password)) {
    CountWrongTry();
    Warn(QStringLiteral("Sorry, that is not your current password.\nPlease try again."));
    RetryEntry();
    StartWait();
    return;
  }
  ForgetWrongTries();
  setCaption(QStringLiteral("Label1"), kAskNew);
  RetryEntry();
  run.PassMode = 2;
}

void Pass::TakeNewPassword(const QString& entry) {
  const QString trimmed = Trim(entry);
  if (trimmed.isEmpty()) {
    Inform(QStringLiteral("Sorry, but a password must have\nat least one non-space character.\n"));
    RetryEntry();
    return;
  }
  if (trimmed.size() < entry.size()) {
    Inform(QStringLiteral("Sorry, but passwords must both begin and end\nwith non-space characters."));
    RetryEntry();
    return;
  }
  NewPassword = trimmed;
  setCaption(QStringLiteral("Text1"), QString());
  setCaption(QStringLiteral("Label1"), kAskConfirmation);
  run.PassMode = 3;
}

// A password that could not be stored is not reported as changed: the dialog
// stays, ready for the confirmation again.
void Pass::ConfirmNewPassword(const QString& entry) {
  if (entry != NewPassword) {
    Warn(QStringLiteral("Oops!  You must have made a typing error.\nPlease try again."));
    setCaption(QStringLiteral("Label1"), kAskCurrentAgain);
    run.PassMode = 1;
    RetryEntry();
    return;
  }
  if (!StoreNewPassword()) {
    ReportDataFileError(
        QStringLiteral("The new password could not be stored in the Glimmerby data file.\nThe password is unchanged."));
    RetryEntry();
    return;
  }
  unload();
}

void Pass::UnlockReader(const QString& entry) {
  if (!PasswordMatches(entry, settings.Password)) {
    CountWrongTry();
    Warn(QStringLiteral("Oops! Wrong password.\nPlease try again."));
    setCaption(QStringLiteral("Text1"), QString());
    StartWait();
    return;
  }
  ForgetWrongTries();
  run.PassMode = 0;
  Window("Reader").show();
}

void Pass::UnlockQuit(const QString& entry) {
  if (!PasswordMatches(entry, settings.Password)) {
    CountWrongTry();
    Warn(QStringLiteral("Oops! Wrong password.\nPlease try again."));
    setCaption(QStringLiteral("Text1"), QString());
    StartWait();
    return;
  }
  ForgetWrongTries();
  if (run.RunOrigin == QLatin1String("Config")) {
    Window("Banner").unload();
    Window("BlankForm").unload();
    unload();
    ReturnToConfig();
    return;
  }
  sys().programEnd->end();
}

void Pass::RetryEntry() {
  setCaption(QStringLiteral("Text1"), QString());
  setFocusTo(QStringLiteral("Text1"));
}

bool Pass::ReadStoredPassword() {
  try {
    store::Database db = store::Database::open(databasePath());
    store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
    settings.Password = Trim(store::toText(params.field(QStringLiteral("Password"))));
    PasswordRead = true;
    ReadTries(db);
  } catch (const store::Error&) {
    PasswordRead = false;
  }
  return PasswordRead;
}

// A count that cannot be read earns the longest wait, not none; the password
// still opens once it is over.
void Pass::ReadTries(store::Database& db) {
  try {
    Tries = LaterTries(Tries, ReadPasswordTries(db));
  } catch (const store::Error&) {
    Tries = UnknownTries(Now());
  }
}

void Pass::CountWrongTry() {
  Tries = {Tries.Failed + 1, Now()};
  try {
    StorePasswordTries(Tries);
  } catch (const store::Error&) {
    // Kept in memory: this run still waits, and the stored count is not lowered.
  }
}

void Pass::ForgetWrongTries() {
  if (Tries.Failed == 0) return;
  Tries = {0, Tries.LastFailed};
  try {
    StorePasswordTries(Tries);
  } catch (const store::Error&) {
    // The next start waits once more: the safe side.
  }
}

bool Pass::ChecksPassword() const { return Unlocking() || (run.PassMode == 1 && !settings.Password.isEmpty()); }

bool Pass::Waiting() { return timer(QStringLiteral("Timer1")).enabled(); }

void Pass::StartWait() {
  const std::chrono::milliseconds left = WaitLeft(Tries, Now());
  if (left.count() <= 0 || Waiting()) return;
  PromptBeforeWait = caption(QStringLiteral("Label1"));
  control<QLineEdit>(QStringLiteral("Text1"))->setReadOnly(true);
  controlWidget(QStringLiteral("Command1"))->setEnabled(false);
  timer(QStringLiteral("Timer1")).setEnabled(true);
  ShowWaitLeft(left);
}

void Pass::timer1Timer() {
  const std::chrono::milliseconds left = WaitLeft(Tries, Now());
  if (left.count() > 0) {
    ShowWaitLeft(left);
    return;
  }
  EndWait();
}

// The count shows whole seconds, rounded up; the next tick comes when it
// drops by one.
void Pass::ShowWaitLeft(std::chrono::milliseconds left) {
  const auto seconds = (left.count() + 999) / 1000;
  setCaption(QStringLiteral("Label1"), seconds == 1 ? kWaitSecond : kWaitSeconds.arg(seconds));
  const auto toNextSecond = left.count() - (seconds - 1) * 1000;
  timer(QStringLiteral("Timer1")).setInterval(static_cast<int>(toNextSecond));
}

void Pass::EndWait() {
  timer(QStringLiteral("Timer1")).setEnabled(false);
  setCaption(QStringLiteral("Label1"), PromptBeforeWait);
  control<QLineEdit>(QStringLiteral("Text1"))->setReadOnly(false);
  controlWidget(QStringLiteral("Command1"))->setEnabled(true);
  RetryEntry();
}

bool Pass::StoreNewPassword() {
  try {
    const QString hashed = HashPassword(NewPassword);
    store::Database db = store::Database::open(databasePath());
    store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
    params.edit();
    params.setField(QStringLiteral("Password"), hashed);
    params.update();
    // The write zeroed the old value in its page; the checkpoint puts that
    // page in the file in place of the old one and empties the log, so that
    // the old password, plain text perhaps, is nowhere in the files. Another
    // process reading at this moment can keep it from finishing; the next
    // checkpoint then does it.
    db.checkpoint();
    settings.Password = hashed;
    return true;
  } catch (const store::Error&) {
    return false;
  } catch (const PasswordError&) {
    return false;
  }
}

}  // namespace glim
