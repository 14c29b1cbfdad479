// SPDX-License-Identifier: GPL-3.0-or-later
// The password dialog: its layout and prompts, the change of the password
// step by step, the unlocks for reading and quitting, Cancel, and a data file
// that cannot be read or written.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "main/Password.h"
#include "main/PasswordTries.h"
#include "platform/window/Twips.h"
#include "store/RecordSet.h"
#include "tests/saver/StandInForms.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;
using glim::settings;

constexpr int kOk = platform::MB_OK;
const int kWarning = platform::MB_ICONEXCLAMATION;
const int kRule = platform::MB_ICONINFORMATION;
const int kError = platform::MB_ICONSTOP;

const QString kM1 = QStringLiteral("Sorry, that is not your current password.\nPlease try again.");
const QString kM2 = QStringLiteral("Sorry, but a password must have\nat least one non-space character.\n");
const QString kM3 = QStringLiteral("Sorry, but passwords must both begin and end\nwith non-space characters.");
const QString kM4 = QStringLiteral("Oops!  You must have made a typing error.\nPlease try again.");
const QString kM5 = QStringLiteral("Oops! Wrong password.\nPlease try again.");

class PassTest : public fixture::WindowTest {
 protected:
  PassTest() { UseDrive(); }

  void Stored(const QString& password) { drive.params({.Password = password}); }
  QString StoredField() {
    store::Database db = drive.db();
    return store::toText(db.openRecordset(QStringLiteral("Params")).field(QStringLiteral("Password")));
  }
  // As the configuration dialog opens it for a change, or the menu for an
  // unlock.
  void Open(qint16 mode) {
    run.PassMode = mode;
    windows.pass.load();
  }
  // As the user enters it, once the wait after a wrong one is over.
  void Enter(const QString& entry) {
    WaitOut();
    windows.pass.setCaption(QStringLiteral("Text1"), entry);
    windows.pass.command1Click();
  }
  void WaitOut() {
    for (int i = 0; i < 3 && windows.pass.timer(QStringLiteral("Timer1")).enabled(); ++i) {
      fakes.clock->time = fakes.clock->time.addMSecs(glim::kLongestWait.count());
      windows.pass.timer1Timer();
    }
  }
  QString Entry() { return windows.pass.caption(QStringLiteral("Text1")); }
  QString Prompt() { return windows.pass.caption(QStringLiteral("Label1")); }
  QLineEdit* Text1() { return windows.pass.control<QLineEdit>(QStringLiteral("Text1")); }
  // The messages shown since the last call.
  std::vector<platform::ShownMessage> Shown() { return std::exchange(fakes.messageBoxes->shown, {}); }
  // A running saver behind the dialog, as the menu leaves it.
  void SaverBehind() {
    Window("BlankForm").load();
    run.InputArmed = glim::True;
    run.RunState = 7;
  }

  fixture::StandIns standIns;
};

TEST_F(PassTest, LoadsCentredMaskedAndFocusedWithThePromptOfItsTask) {
  const struct {
    const char* stored;
    qint16 mode;
    const char* prompt;
  } cases[] = {
      {"", 1, "\nPlease enter your password:"},
      {"secret", 1, "\nPlease enter your current password:"},
      {"secret", 4, "\nPlease enter your password:"},
      {"secret", 5, "\nPlease enter your password:"},
  };
  for (const auto& c : cases) {
    Stored(QString::fromLatin1(c.stored));
    Open(c.mode);
    EXPECT_EQ(Prompt(), QString::fromLatin1(c.prompt)) << c.stored << " " << c.mode;
    windows.pass.unload();
  }

  Window("Feature").load();
  run.FeatureLoaded = glim::True;
  Stored(QStringLiteral("  spaced out  "));
  Open(5);
  EXPECT_EQ(settings.Password, QStringLiteral("spaced out"));
  EXPECT_FALSE(Window("Feature").loaded());
  EXPECT_EQ(run.FeatureLoaded, glim::False);
  EXPECT_EQ(run.PassLoaded, glim::True);
  EXPECT_EQ(windows.pass.window()->windowTitle(), QStringLiteral("Password"));
  EXPECT_EQ(windows.pass.width(), 3840);
  EXPECT_EQ(windows.pass.height(), 1710);
  EXPECT_EQ(windows.pass.left(), platform::screenWidthTwips() / 2 - 3840 / 2);
  EXPECT_EQ(windows.pass.top(), platform::screenHeightTwips() / 2 - 1710 / 2);
  EXPECT_TRUE(windows.pass.window()->isVisible());
  EXPECT_EQ(Text1()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Entry(), QString());
  EXPECT_EQ(windows.pass.window()->focusWidget(), Text1());
  EXPECT_EQ(fakes.windows->topmost.back(), QStringLiteral("Pass"));
  EXPECT_EQ(fakes.windows->sysModal.back(), QStringLiteral("Pass"));
}

TEST_F(PassTest, WithoutAPasswordTheFirstEntryIsTheNewOneThenItIsConfirmed) {
  Open(1);
  Enter(QStringLiteral("first try"));
  EXPECT_EQ(run.PassMode, 3);
  EXPECT_EQ(Prompt(), QStringLiteral("Please re-enter your\nnew password for confirmation."));
  EXPECT_EQ(Entry(), QString());
  Enter(QStringLiteral("first  try"));
  EXPECT_EQ(run.PassMode, 1);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kM4);
  // Still no password: the next entry is again taken as a new one.
  Enter(QStringLiteral("second try"));
  EXPECT_EQ(run.PassMode, 3);
  Enter(QStringLiteral("second try"));
  EXPECT_FALSE(windows.pass.loaded());
  EXPECT_EQ(run.PassLoaded, glim::False);
  EXPECT_TRUE(glim::IsHashedPassword(StoredField()));
  EXPECT_TRUE(glim::PasswordMatches(QStringLiteral("second try"), StoredField()));
  EXPECT_EQ(settings.Password, StoredField());
  EXPECT_TRUE(Shown().empty());
}

// One change of the password, entry by entry: what each entry gives and the
// state the dialog is left in.
TEST_F(PassTest, AChangeChecksEachEntryAndReplacesAPlainTextPasswordByItsHash) {
  Stored(QStringLiteral("old one"));
  Open(1);
  const struct {
    const char* entry;
    qint16 mode;
    const QString* message;
    int icon;
    const char* prompt;
  } steps[] = {
      {"wrong", 1, &kM1, kWarning, "\nPlease enter your current password:"},
      {"Old one", 1, &kM1, kWarning, "\nPlease enter your current password:"},
      {"  old one ", 2, nullptr, 0, "\nPlease enter new password:"},
      {"", 2, &kM2, kRule, "\nPlease enter new password:"},
      {"    ", 2, &kM2, kRule, "\nPlease enter new password:"},
      {" lead", 2, &kM3, kRule, "\nPlease enter new password:"},
      {"trail ", 2, &kM3, kRule, "\nPlease enter new password:"},
      {"new one", 3, nullptr, 0, "Please re-enter your\nnew password for confirmation."},
      {"new one ", 1, &kM4, kWarning, "Please enter your current password."},
      {"old one", 2, nullptr, 0, "\nPlease enter new password:"},
      {"new one", 3, nullptr, 0, "Please re-enter your\nnew password for confirmation."},
  };
  for (const auto& step : steps) {
    const int beeps = fakes.beeper->count;
    Enter(QString::fromLatin1(step.entry));
    WaitOut();
    const std::string which = std::string("\"") + step.entry + "\"";
    EXPECT_EQ(run.PassMode, step.mode) << which;
    EXPECT_EQ(Prompt(), QString::fromLatin1(step.prompt)) << which;
    EXPECT_EQ(Entry(), QString()) << which;
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), step.message ? 1u : 0u) << which;
    if (step.message) {
      EXPECT_EQ(shown[0].text, *step.message) << which;
      EXPECT_EQ(shown[0].flags, kOk + step.icon) << which;
      EXPECT_EQ(shown[0].title, step.icon == kWarning ? QStringLiteral("Oops!") : QStringLiteral("Invalid Password"));
      EXPECT_EQ(fakes.beeper->count - beeps, step.icon == kWarning ? 1 : 0) << which;
    }
    EXPECT_EQ(StoredField(), QStringLiteral("old one")) << which;
  }
  Enter(QStringLiteral("new one"));
  EXPECT_FALSE(windows.pass.loaded());
  EXPECT_TRUE(glim::IsHashedPassword(StoredField()));
  EXPECT_TRUE(glim::PasswordMatches(QStringLiteral("new one"), StoredField()));
  EXPECT_FALSE(glim::PasswordMatches(QStringLiteral("old one"), StoredField()));
}

TEST_F(PassTest, UnlocksOpenTheReaderOrEndTheRunOnlyForTheRightPassword) {
  const QString hashed = glim::HashPassword(QStringLiteral("secret"));
  const struct {
    QString stored;
    const char* entry;
    bool right;
  } cases[] = {
      {QStringLiteral("secret"), "secret", true},  {QStringLiteral("secret"), "  secret ", true},
      {QStringLiteral("secret"), "Secret", false}, {QStringLiteral("secret"), "", false},
      {hashed, "secret", true},                    {hashed, " secret  ", true},
      {hashed, "secret!", false},                  {hashed, "", false},
      {QString(), "", true},                       {QString(), "anything", false},
  };
  for (qint16 mode : {4, 5}) {
    for (const auto& c : cases) {
      auto& f = platform::installFakes();
      Stored(c.stored);
      Open(mode);
      Enter(QString::fromLatin1(c.entry));
      const std::string which = std::to_string(mode) + " \"" + c.entry + "\" against " + c.stored.toStdString();
      const auto shown = Shown();
      if (c.right) {
        EXPECT_TRUE(shown.empty()) << which;
        EXPECT_EQ(Window("Reader").loaded(), mode == 4) << which;
        EXPECT_EQ(f.programEnd->ended(), mode == 5) << which;
        if (mode == 4) {
          EXPECT_EQ(run.PassMode, 0) << which;
        }
      } else {
        ASSERT_EQ(shown.size(), 1u) << which;
        EXPECT_EQ(shown[0].text, kM5);
        EXPECT_EQ(shown[0].flags, kOk + kWarning);
        EXPECT_EQ(shown[0].title, QStringLiteral("Oops!"));
        EXPECT_EQ(f.beeper->count, 1);
        EXPECT_EQ(Entry(), QString()) << which;
        EXPECT_EQ(run.PassMode, mode) << which;
        EXPECT_TRUE(windows.pass.loaded()) << which;
        EXPECT_FALSE(Window("Reader").loaded()) << which;
        EXPECT_FALSE(f.programEnd->ended()) << which;
      }
      Window("Reader").unload();
      windows.pass.unload();
    }
  }
}

TEST_F(PassTest, QuittingATestRunClosesItsWindowsAndLeavesTheConfigurationDialog) {
  Stored(QStringLiteral("secret"));
  run.RunOrigin = QStringLiteral("Config");
  Window("Config").load();
  SaverBehind();
  Window("Banner").load();
  Open(5);
  Enter(QStringLiteral("secret"));
  EXPECT_FALSE(fakes.programEnd->ended());
  EXPECT_FALSE(Window("Banner").loaded());
  EXPECT_FALSE(Window("BlankForm").loaded());
  EXPECT_FALSE(windows.pass.loaded());
  EXPECT_TRUE(Window("Config").loaded());
}

TEST_F(PassTest, EscResumesTheSaverWhenUnlockingAndOnlyClosesTheDialogWhenChanging) {
  Stored(QStringLiteral("secret"));
  for (qint16 mode : {1, 2, 3, 4, 5}) {
    SaverBehind();
    Open(1);
    run.PassMode = mode;
    QTest::keyClick(Text1(), Qt::Key_Escape);
    const bool resumed = mode >= 4;
    EXPECT_FALSE(windows.pass.loaded()) << mode;
    EXPECT_EQ(run.PassLoaded, glim::False) << mode;
    EXPECT_EQ(Window("Banner").loaded(), resumed) << mode;
    EXPECT_EQ(run.RunState, resumed ? 1 : 7) << mode;
    EXPECT_EQ(run.InputArmed, resumed ? glim::False : glim::True) << mode;
    if (resumed) {
      EXPECT_TRUE(Window("Banner").timer(QStringLiteral("Timer2")).running()) << mode;
    }
    EXPECT_EQ(StoredField(), QStringLiteral("secret"));
    Window("Banner").unload();
  }
}

TEST_F(PassTest, EnterPressesOk) {
  Stored(QStringLiteral("secret"));
  Open(5);
  QTest::keyClicks(Text1(), QStringLiteral("secrex"));
  QTest::keyClick(Text1(), Qt::Key_Return);
  ASSERT_EQ(Shown().size(), 1u);
  WaitOut();
  QTest::keyClicks(Text1(), QStringLiteral("secret"));
  QTest::keyClick(Text1(), Qt::Key_Return);
  EXPECT_TRUE(fakes.programEnd->ended());
}

TEST_F(PassTest, F1OpensTheHelpTopicOfThePasswordDialog) {
  platform::setApplicationHelpFile(QStringLiteral("C:\\GLIMMER\\glimrby.hlp"));
  Open(1);
  QTest::keyClick(Text1(), Qt::Key_F1);
  platform::setApplicationHelpFile(QString());
  ASSERT_EQ(fakes.help->calls.size(), 1u);
  EXPECT_EQ(fakes.help->calls[0].command, platform::HELP_CONTEXT);
  EXPECT_EQ(fakes.help->calls[0].data.context, 2);
}

TEST_F(PassTest, ActivationReassertsSystemModalityOnlyWhenUnlocking) {
  for (qint16 mode : {1, 2, 3, 4, 5}) {
    Open(mode);
    const std::size_t before = fakes.windows->sysModal.size();
    windows.pass.formActivate();
    EXPECT_EQ(fakes.windows->sysModal.size() - before, mode >= 4 ? 1u : 0u) << mode;
    windows.pass.unload();
  }
}

TEST_F(PassTest, AnUnreadableDataFileGrantsNothing) {
  drive.withoutDatabase();
  settings.Password.clear();
  for (qint16 mode : {1, 4, 5}) {
    auto& f = platform::installFakes();
    Open(mode);
    Enter(QString());
    Enter(QStringLiteral("a new one"));
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 3u) << mode;
    for (const auto& message : shown) {
      EXPECT_EQ(message.flags, kOk + kError) << mode;
      EXPECT_EQ(message.title, QStringLiteral("Uh oh!"));
      EXPECT_TRUE(message.text.contains(QStringLiteral("can not be read"))) << message.text.toStdString();
    }
    EXPECT_EQ(f.beeper->count, 3);
    EXPECT_EQ(run.PassMode, mode) << mode;
    EXPECT_TRUE(windows.pass.loaded()) << mode;
    EXPECT_FALSE(Window("Reader").loaded()) << mode;
    EXPECT_FALSE(f.programEnd->ended()) << mode;
    windows.pass.unload();
  }
}

// The old password, here in plain text, is gone from every file of the data
// directory once the new one is stored, not only once the log is written back.
TEST_F(PassTest, AfterAChangeTheOldPasswordIsInNoneOfTheDataFiles) {
  const QByteArray old = QByteArrayLiteral("old plain-text secret");
  Stored(QString::fromLatin1(old));
  Open(1);
  for (const char* entry : {"old plain-text secret", "new one", "new one"}) Enter(QString::fromLatin1(entry));
  ASSERT_FALSE(windows.pass.loaded());
  ASSERT_TRUE(glim::PasswordMatches(QStringLiteral("new one"), StoredField()));

  const QDir dataDir(drive.host(QStringLiteral("C:\\GLIMMER")));
  const QStringList files = dataDir.entryList(QDir::Files);
  ASSERT_TRUE(files.contains(QStringLiteral("GLIMRBY.MDB")));
  for (const QString& name : files) {
    QFile file(dataDir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
    EXPECT_FALSE(file.readAll().contains(old)) << "the old password is readable in " << qPrintable(name);
  }
}

TEST_F(PassTest, APasswordThatCannotBeStoredIsNotReportedAsChanged) {
  Stored(QStringLiteral("old one"));
  Open(1);
  Enter(QStringLiteral("old one"));
  Enter(QStringLiteral("new one"));
  ASSERT_EQ(run.PassMode, 3);
  drive.withoutDatabase();
  Enter(QStringLiteral("new one"));
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].flags, kOk + kError);
  EXPECT_TRUE(shown[0].text.contains(QStringLiteral("could not be stored")));
  EXPECT_TRUE(windows.pass.loaded());
  EXPECT_EQ(run.PassMode, 3);
  EXPECT_EQ(settings.Password, QStringLiteral("old one"));
}

}  // namespace
