// SPDX-License-Identifier: GPL-3.0-or-later
// Guessing is slow: each wrong password makes the next try wait longer, up to
// a cap, in every mode that checks the password; the wait shows in the
// dialog, outlives the run and the dialog that counted it, and the right
// password still opens once it is over.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "main/Password.h"
#include "main/PasswordTries.h"
#include "store/RecordSet.h"
#include "store/Sql.h"
#include "tests/saver/StandInForms.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;

const QString kRight = QStringLiteral("secret");
const QString kPrompt = QStringLiteral("\nPlease enter your password:");

class PassWaitTest : public fixture::WindowTest {
 protected:
  PassWaitTest() {
    UseDrive();
    drive.params({.UsePassword = -1, .Password = glim::HashPassword(kRight)});
    Window("BlankForm").load();
  }

  void Open(qint16 mode) {
    run.PassMode = mode;
    windows.pass.load();
  }
  void Enter(const QString& entry) {
    windows.pass.setCaption(QStringLiteral("Text1"), entry);
    windows.pass.command1Click();
  }
  void Pass(int milliseconds) { fakes.clock->time = fakes.clock->time.addMSecs(milliseconds); }
  void Tick() { windows.pass.timer1Timer(); }
  bool Waiting() { return windows.pass.timer(QStringLiteral("Timer1")).enabled(); }
  bool TakesEntries() {
    return !windows.pass.control<QLineEdit>(QStringLiteral("Text1"))->isReadOnly() &&
           windows.pass.control<QPushButton>(QStringLiteral("Command1"))->isEnabled();
  }
  QString Prompt() { return windows.pass.caption(QStringLiteral("Label1")); }
  glim::PasswordTries Stored() {
    store::Database db = drive.db();
    return glim::ReadPasswordTries(db);
  }
  // What a run that died while waiting left in the data file.
  void StoredBefore(int failed, int msecsAgo) {
    store::Database db = drive.db();
    store::sql::execute(db.sqlite(), QStringLiteral("INSERT INTO PasswordTries (Failed, LastFailed) VALUES (?1, ?2)"),
                        {failed, fakes.clock->time.addMSecs(-msecsAgo).toMSecsSinceEpoch()});
  }

  fixture::StandIns standIns;
};

TEST_F(PassWaitTest, EachWrongPasswordWaitsLongerUpToHalfAMinuteAndTheRightOneThenOpens) {
  Open(5);
  const int seconds[] = {2, 4, 8, 16, 30, 30};
  for (int expected : seconds) {
    Enter(QStringLiteral("guess"));
    ASSERT_TRUE(Waiting()) << expected;
    EXPECT_EQ(Prompt(), QStringLiteral("Please wait %1 seconds\nbefore you try again.").arg(expected));
    EXPECT_FALSE(TakesEntries()) << expected;
    Enter(kRight);
    EXPECT_FALSE(fakes.programEnd->ended()) << "the right password got in during the wait of " << expected;

    Pass(expected * 1000 - 1000);
    Tick();
    EXPECT_EQ(Prompt(), QStringLiteral("Please wait 1 second\nbefore you try again."));
    EXPECT_EQ(windows.pass.timer(QStringLiteral("Timer1")).interval(), 1000);
    Pass(999);
    Tick();
    EXPECT_TRUE(Waiting()) << "over before its time: " << expected;
    Pass(1);
    Tick();
    EXPECT_FALSE(Waiting()) << expected;
    EXPECT_EQ(Prompt(), kPrompt);
    EXPECT_TRUE(TakesEntries());
    EXPECT_EQ(windows.pass.window()->focusWidget(), windows.pass.controlWidget(QStringLiteral("Text1")));
  }
  EXPECT_EQ(Stored().Failed, 6);
  EXPECT_EQ(fakes.messageBoxes->shown.size(), 6u) << "each wrong password still says \"Oops!\"";
  Enter(kRight);
  EXPECT_TRUE(fakes.programEnd->ended());
  EXPECT_EQ(Stored().Failed, 0) << "the right password sets the count back";
}

// Neither a new run (after a crash or a kill) nor closing and opening the
// dialog again starts the count afresh.
TEST_F(PassWaitTest, TheWaitLeftByAnEarlierRunOrDialogGoesOn) {
  StoredBefore(3, 3000);
  Open(5);
  ASSERT_TRUE(Waiting());
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 5 seconds\nbefore you try again."));
  windows.pass.command2Click();
  Pass(1000);
  Open(4);
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 4 seconds\nbefore you try again."));
  Pass(4000);
  Tick();
  Enter(QStringLiteral("guess"));
  EXPECT_EQ(Stored().Failed, 4);
  EXPECT_EQ(Stored().LastFailed, fakes.clock->time);
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 16 seconds\nbefore you try again."));
}

// The configuration dialog's check of the current password counts the same
// wrong tries and waits the same; a new password and its confirmation check
// nothing, so they never wait.
TEST_F(PassWaitTest, TheChangesCheckOfTheCurrentPasswordWaitsTooTheNewOneDoesNot) {
  StoredBefore(1, 0);
  Open(1);
  EXPECT_TRUE(Waiting());
  Pass(2000);
  Tick();
  EXPECT_EQ(Prompt(), QStringLiteral("\nPlease enter your current password:"));
  Enter(QStringLiteral("wrong"));
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 4 seconds\nbefore you try again."));
  Pass(4000);
  Tick();
  Enter(kRight);
  EXPECT_EQ(run.PassMode, 2);
  EXPECT_EQ(Stored().Failed, 0);
  for (const char* entry : {" lead", "new one", "other one"}) {
    Enter(QString::fromLatin1(entry));
    EXPECT_FALSE(Waiting()) << entry;
  }
}

// A clock set back does not stretch the wait, and a count that cannot be read
// gives the longest wait rather than none; either way the password opens
// after it.
TEST_F(PassWaitTest, AClockSetBackOrACountThatCannotBeReadWaitsNoLongerThanTheCap) {
  StoredBefore(2, -3600 * 1000);
  Open(5);
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 4 seconds\nbefore you try again."));
  windows.pass.unload();

  {
    store::Database db = drive.db();
    store::sql::executeScript(db.sqlite(), QStringLiteral("DROP TABLE PasswordTries; CREATE TABLE PasswordTries (x);"
                                                          "INSERT INTO PasswordTries VALUES (1);"));
  }
  Open(5);
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 30 seconds\nbefore you try again."));
  Pass(30000);
  Tick();
  Enter(kRight);
  EXPECT_TRUE(fakes.programEnd->ended());
}

// A data file from before the count: the first wrong password adds it.
TEST_F(PassWaitTest, ADataFileWithoutTheCountGetsItAtTheFirstWrongPassword) {
  {
    store::Database db = drive.db();
    store::sql::executeScript(db.sqlite(), QStringLiteral("DROP TABLE PasswordTries;"));
  }
  Open(5);
  EXPECT_FALSE(Waiting());
  Enter(QStringLiteral("guess"));
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(Stored().Failed, 1);
}

// A data file that can only be read still checks the password: the count
// goes on in memory for this run, and the password opens after the wait.
TEST_F(PassWaitTest, ADataFileThatCannotBeWrittenStillCountsInMemory) {
  const QByteArray stored = drive.read(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"));
  fixture::ScratchMount disk(drive.host(QStringLiteral("C:\\GLIMMER")), 512 * 1024,
                             {{QStringLiteral("GLIMRBY.MDB"), stored}});
  if (!disk.available()) GTEST_SKIP() << qPrintable(disk.reason());
  ASSERT_TRUE(disk.makeReadOnly()) << qPrintable(disk.reason());
  Open(5);
  Enter(QStringLiteral("guess"));
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 2 seconds\nbefore you try again."));
  Pass(2000);
  Tick();
  Enter(QStringLiteral("guess"));
  EXPECT_EQ(Prompt(), QStringLiteral("Please wait 4 seconds\nbefore you try again."));
  windows.pass.command2Click();
  Open(5);
  EXPECT_TRUE(Waiting()) << "closing and opening the dialog forgot the count";
  Pass(4000);
  Tick();
  Enter(kRight);
  EXPECT_TRUE(fakes.programEnd->ended());
}

}  // namespace
