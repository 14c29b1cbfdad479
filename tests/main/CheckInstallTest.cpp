// SPDX-License-Identifier: GPL-3.0-or-later
// The installation check against real system.ini and WIN.INI files.
#include "main/Plumbing.h"
#include "tests/support/WindowFixture.h"

namespace {

class CheckInstallTest : public fixture::WindowTest {
 protected:
  void Files(const QString& scrnSave, const QByteArray& winIni) {
    drive.file(QStringLiteral("C:\\WINDOWS\\system.ini"), "[boot]\nshell=progman.exe\nScrnSave.EXE=" + scrnSave.toUtf8() + "\n");
    drive.file(QStringLiteral("C:\\WINDOWS\\WIN.INI"), winIni);
  }
  bool Asked() { return !fakes.messageBoxes->shown.empty(); }
};

TEST_F(CheckInstallTest, TheOwnPathIsTheWindowsDirectoryAndTheModuleName) {
  EXPECT_TRUE(glim::OwnModulePath().startsWith(QStringLiteral("C:\\WINDOWS\\")));
  EXPECT_TRUE(glim::OwnModulePath().endsWith(QStringLiteral(".SCR")));
}

TEST_F(CheckInstallTest, InstalledAndActiveSaysNothing) {
  const QString own = glim::OwnModulePath();
  const struct {
    QString stored;
    QByteArray winIni;
  } cases[] = {{own, "[windows]\nScreenSaveActive=1\n"},
               {QStringLiteral("  ") + own + QStringLiteral(" /s extra"), "[Windows]\nscreensaveactive= 1\n"}};
  for (const auto& c : cases) {
    Files(c.stored, c.winIni);
    glim::CheckInstall();
    EXPECT_FALSE(Asked()) << c.stored.toStdString();
  }
}

TEST_F(CheckInstallTest, AnyMismatchAsksAndNoWritesNothing) {
  const QString own = glim::OwnModulePath();
  const struct {
    QString stored;
    QByteArray winIni;
  } cases[] = {{own.toLower(), "[windows]\nScreenSaveActive=1\n"},
               {QStringLiteral("D:\\OTHER\\") + own.section(QLatin1Char('\\'), -1), "[windows]\nScreenSaveActive=1\n"},
               {own, "[windows]\nScreenSaveActive=0\n"},
               {own, ""},
               {QString(), "[windows]\nScreenSaveActive=1\n"},
               {own.left(own.size() - 1), "[windows]\nScreenSaveActive=1\n"}};
  for (const auto& c : cases) {
    auto& f = platform::installFakes();
    f.messageBoxes->answers = {platform::IDNO};
    Files(c.stored, c.winIni);
    const QByteArray systemBefore = drive.read(QStringLiteral("C:\\WINDOWS\\system.ini"));
    glim::CheckInstall();
    ASSERT_EQ(f.messageBoxes->shown.size(), 1u) << c.stored.toStdString();
    const auto& box = f.messageBoxes->shown.front();
    EXPECT_EQ(box.title, QStringLiteral("Install Glimmerby now?"));
    EXPECT_EQ(box.text, QStringLiteral("Glimmerby is not currently installed.\nDo you wish to have it installed for you now?"));
    EXPECT_EQ(box.flags, platform::MB_YESNO + platform::MB_ICONQUESTION);
    EXPECT_EQ(drive.read(QStringLiteral("C:\\WINDOWS\\system.ini")), systemBefore);
    EXPECT_EQ(drive.read(QStringLiteral("C:\\WINDOWS\\WIN.INI")), c.winIni);
  }
}

TEST_F(CheckInstallTest, YesWritesBothEntriesAndTheNextCheckIsQuiet) {
  Files(QStringLiteral("C:\\WINDOWS\\OTHER.SCR"), "[windows]\nScreenSaveActive=0\nBeep=yes\n");
  fakes.messageBoxes->answers = {platform::IDYES};
  glim::CheckInstall();
  const QByteArray system = drive.read(QStringLiteral("C:\\WINDOWS\\system.ini"));
  EXPECT_TRUE(system.contains(glim::OwnModulePath().toUtf8()));
  EXPECT_TRUE(system.contains("shell=progman.exe"));
  EXPECT_TRUE(drive.read(QStringLiteral("C:\\WINDOWS\\WIN.INI")).contains("Beep=yes"));

  auto& again = platform::installFakes();
  glim::CheckInstall();
  EXPECT_TRUE(again.messageBoxes->shown.empty());
  EXPECT_EQ(again.saverSession->asked, 0);
}

// Where the screen saver cannot come on by itself, the owner who has just
// made it the system's one is told why and what to do; only then.
TEST_F(CheckInstallTest, AfterYesASessionWhereItCannotComeOnSaysSoAfterABeep) {
  for (const QString& problem : {QString(), QStringLiteral("This is a Wayland session, ...")}) {
    auto& f = platform::installFakes();
    f.messageBoxes->answers = {platform::IDYES, platform::IDOK};
    f.saverSession->answer = problem;
    Files(QStringLiteral("C:\\WINDOWS\\OTHER.SCR"), "[windows]\nScreenSaveActive=0\n");
    glim::CheckInstall();
    EXPECT_EQ(f.saverSession->asked, 1);
    EXPECT_TRUE(drive.read(QStringLiteral("C:\\WINDOWS\\WIN.INI")).contains("ScreenSaveActive=1"));
    if (problem.isEmpty()) {
      EXPECT_EQ(f.messageBoxes->shown.size(), 1u);
      continue;
    }
    ASSERT_EQ(f.messageBoxes->shown.size(), 2u);
    const auto& box = f.messageBoxes->shown.back();
    EXPECT_EQ(box.text, problem);
    EXPECT_EQ(box.title, QStringLiteral("Glimmerby Settings"));
    EXPECT_EQ(box.flags, platform::MB_OK + platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(f.beeper->count, 1);
  }
}

// Files as Windows leaves them, CR LF and all: installing changes the two
// entries and not a byte besides.
TEST_F(CheckInstallTest, InstallingChangesOnlyTheTwoEntriesOfFilesWithCrLfLines) {
  const QByteArray system = "; SYSTEM.INI\r\n[boot]\r\nshell=progman.exe\r\nSCRNSAVE.EXE = C:\\WINDOWS\\SSTARS.SCR\r\n"
                            "\r\n[386Enh]\r\nwoafont=dosapp.fon\r\n";
  const QByteArray winIni = "[windows]\r\nScreenSaveActive=0\r\nBeep=yes\r\n\r\n[Desktop]\r\nWallpaper=(None)\r\n";
  drive.file(QStringLiteral("C:\\WINDOWS\\system.ini"), system);
  drive.file(QStringLiteral("C:\\WINDOWS\\WIN.INI"), winIni);
  fakes.messageBoxes->answers = {platform::IDYES};
  glim::CheckInstall();
  EXPECT_EQ(drive.read(QStringLiteral("C:\\WINDOWS\\system.ini")),
            QByteArray(system).replace("C:\\WINDOWS\\SSTARS.SCR", glim::OwnModulePath().toUtf8()));
  EXPECT_EQ(drive.read(QStringLiteral("C:\\WINDOWS\\WIN.INI")),
            QByteArray(winIni).replace("ScreenSaveActive=0", "ScreenSaveActive=1"));
}

}  // namespace
