// SPDX-License-Identifier: GPL-3.0-or-later
// The Screen Saver window of glimmerby-settings on Qt's offscreen platform:
// what it shows of WIN.INI and system.ini, what OK writes there and nothing
// else, Test and Setup on the chosen module, and the box where the screen
// saver cannot come on by itself.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "platform/FakeServices.h"
#include "platform/system/System.h"
#include "platform/window/ClassicLook.h"
#include "tests/support/DriveFixture.h"
#include "tools/idle/SaverSettings.h"
#include "tools/settings/ScreenSaverWindow.h"

namespace {

// Drives the settings window as a user would, finding controls by object name, changing them and
// clicking, on a fixture drive that holds three module files. Fake platform services record
// message boxes, started commands, beeps, help calls and questions to the session, so tests can
// check them. INI entries a test needs are written before it builds the window, because the
// controls show them as soon as it is constructed. Results are then read from the files' bytes,
// from idle::readSaverSettings or from the fakes.
const QString kWinIni = QStringLiteral("C:\\WINDOWS\\WIN.INI");
const QString kSystemIni = QStringLiteral("C:\\WINDOWS\\system.ini");

// The bytes these tests use as a module: the ELF magic, the description ended by a NUL, then
// filler. The literal is split after \x7f because E is a hex digit and would otherwise become part
// of the escape.
QByteArray Module(const char* description) { return QByteArray("\x7f" "ELF") + description + '\0' + "code"; }

class ScreenSaverWindowTest : public ::testing::Test {
 protected:
  ScreenSaverWindowTest() : fakes(platform::installFakes()) {
    drive.file(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR"), Module("SCRNSAVE:Glimmerby"));
    drive.file(QStringLiteral("C:\\WINDOWS\\STARS.SCR"), Module("SCRNSAVE:Starfield"));
    // A lower-case file name and blanks around the colon: the module must still be listed, as
    // plain Bubbles.
    drive.file(QStringLiteral("C:\\WINDOWS\\bubbles.scr"), Module("SCRNSAVE : Bubbles"));
  }

  void Entries(const QByteArray& winIni, const QByteArray& systemIni) {
    drive.file(kWinIni, winIni);
    drive.file(kSystemIni, systemIni);
  }

  template <class Control>
  static Control& Find(settings::ScreenSaverWindow& window, const char* name) {
    // findChild matches type as well as object name, so a control of another class under this name
    // counts as missing too. The throw then names it instead of letting a null pointer be
    // dereferenced.
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return *control;
  }
  static QStringList Names(settings::ScreenSaverWindow& window) {
    QStringList names;
    QComboBox& list = Find<QComboBox>(window, "Name");
    for (int i = 0; i < list.count(); ++i) names << list.itemText(i);
    return names;
  }
  static void Ok(settings::ScreenSaverWindow& window) { Find<QPushButton>(window, "OK").click(); }
  static void Choose(settings::ScreenSaverWindow& window, const QString& description) {
    QComboBox& list = Find<QComboBox>(window, "Name");
    // The description must be a listed one: findText gives -1 for any other, and index -1 clears
    // the selection.
    list.setCurrentIndex(list.findText(description));
  }

  // Declared ahead of fakes, so the drive is constructed before the fakes are installed; the
  // constructor body then puts the modules on it.
  fixture::Drive drive;
  platform::Fakes& fakes;
};

struct Shown {
  const char* name;
  QByteArray winIni;
  QByteArray systemIni;
  QString module;  // the description chosen
  bool active;
  QString delay;  // as the boxes show them
  // Text rather than a number, because the box can show a word: a stored 0 reads Never.
  QString powerOff;
};

void PrintTo(const Shown& shown, std::ostream* out) { *out << shown.name; }

class ShownEntries : public ScreenSaverWindowTest, public ::testing::WithParamInterface<Shown> {};

// The file holds the delay in seconds and the box shows minutes: 300 gives 5, and 90, one and a
// half minutes, rounds up to 2. Missing, negative or non-numeric entries fall back to off, 10 and
// 240. A module that is not among the listed ones goes by its file name without the extension, OLD
// for C:\OTHER\OLD.SCR.
TEST_P(ShownEntries, AreTheOnesTheWatcherReads) {
  Entries(GetParam().winIni, GetParam().systemIni);
  settings::ScreenSaverWindow window(std::nullopt);
  EXPECT_EQ(Find<QComboBox>(window, "Name").currentText(), GetParam().module);
  EXPECT_EQ(Find<QCheckBox>(window, "Active").isChecked(), GetParam().active);
  EXPECT_EQ(Find<QSpinBox>(window, "Delay").text(), GetParam().delay);
  EXPECT_EQ(Find<QSpinBox>(window, "PowerOff").text(), GetParam().powerOff);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownEntries,
    ::testing::Values(
        Shown{"nothing_written_yet", "", "", "Glimmerby", false, "10", "240"},
        Shown{"on_with_another_module", "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=300\n",
              "[boot]\nscrnsave.exe=c:\\windows\\stars.scr\n", "Starfield", true, "5", "240"},
        Shown{"seconds_rounded_up_power_never", "[Windows]\nScreenSaveTimeOut=90\nScreenSavePowerOff=0\n", "",
              "Glimmerby", false, "2", "Never"},
        Shown{"damaged_values", "[Windows]\nScreenSaveActive=yes\nScreenSaveTimeOut=-5\nScreenSavePowerOff=soon\n", "",
              "Glimmerby", false, "10", "240"},
        Shown{"a_module_elsewhere", "", "[boot]\nScrnSave.EXE=C:\\OTHER\\OLD.SCR\n", "OLD", false, "10", "240"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenSaverWindowTest, ListsEveryModuleByItsDescriptionGlimmerbyAmongThem) {
  settings::ScreenSaverWindow window(std::nullopt);
  // The order is part of the check: alphabetical, although bubbles.scr is the last file the
  // fixture creates.
  EXPECT_EQ(Names(window), (QStringList{"Bubbles", "Glimmerby", "Starfield"}));
}

// OK writes what changed through the profile writer, every other line
// keeping its bytes; the watcher then reads the new values.
TEST_F(ScreenSaverWindowTest, OkWritesWhatChangedAndTheWatcherReadsIt) {
  const QByteArray winIni = "[windows]\r\nBeep=yes\r\nScreenSaveActive=0\r\nScreenSavePowerOff=30\r\n";
  Entries(winIni, "[boot]\r\nshell=progman.exe\r\n");
  settings::ScreenSaverWindow window(true);
  Choose(window, QStringLiteral("Starfield"));
  Find<QCheckBox>(window, "Active").setChecked(true);
  Find<QSpinBox>(window, "Delay").setValue(3);
  Ok(window);

  EXPECT_EQ(window.result(), QDialog::Accepted);
  // The active flag changes in place, the untouched power-off line stays, and the missing delay is
  // added at the end of the section as 3 * 60 = 180. Added lines end in CRLF like the rest.
  EXPECT_EQ(drive.read(kWinIni), "[windows]\r\nBeep=yes\r\nScreenSaveActive=1\r\nScreenSavePowerOff=30\r\n"
                                 "ScreenSaveTimeOut=180\r\n");
  EXPECT_EQ(drive.read(kSystemIni), "[boot]\r\nshell=progman.exe\r\nScrnSave.EXE=C:\\WINDOWS\\STARS.SCR\r\n");
  // Reading back through the watcher's own reader shows that both sides agree on entry names and
  // on seconds as the unit.
  const idle::SaverSettings read = idle::readSaverSettings();
  EXPECT_TRUE(read.active);
  EXPECT_EQ(read.timeoutSeconds, 180);
  EXPECT_EQ(read.module, QStringLiteral("C:\\WINDOWS\\STARS.SCR"));
}

TEST_F(ScreenSaverWindowTest, SwitchedOnWithNoModuleNamedTheOneShownIsWritten) {
  settings::ScreenSaverWindow window(std::nullopt);
  Find<QCheckBox>(window, "Active").setChecked(true);
  Ok(window);
  // No entry named a module and the test chose none; Glimmerby is merely what the list shows. It
  // has to be stored all the same, or the saver would be active with nothing to start.
  EXPECT_EQ(idle::readSaverSettings().module, QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR"));
}

TEST_F(ScreenSaverWindowTest, NothingChangedOrCancelWritesNothing) {
  // 90 seconds show as 2 minutes, so an OK that wrote every box back would turn 90 into 120. This
  // value catches that.
  const QByteArray winIni = "[windows]\nScreenSaveTimeOut=90\n";
  Entries(winIni, "");
  {
    settings::ScreenSaverWindow window(std::nullopt);
    Ok(window);
  }
  settings::ScreenSaverWindow window(std::nullopt);
  Find<QSpinBox>(window, "Delay").setValue(7);
  window.reject();
  EXPECT_EQ(drive.read(kWinIni), winIni);
  EXPECT_EQ(drive.read(kSystemIni), "");
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

TEST_F(ScreenSaverWindowTest, AFileThatCannotBeWrittenIsSaidAndTheWindowStays) {
  // A directory in the file's place makes the write fail even for root, whom a read-only file
  // would not stop. Any existing file goes first, since mkpath cannot make a directory where a
  // file stands.
  QFile::remove(drive.host(kWinIni));
  ASSERT_TRUE(QDir().mkpath(drive.host(kWinIni)));  // WIN.INI is a directory
  settings::ScreenSaverWindow window(std::nullopt);
  // isVisible() is false for a window that was never shown, so without this the last check would
  // fail even when OK leaves the window open.
  window.show();
  Find<QSpinBox>(window, "Delay").setValue(4);
  Ok(window);
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_TRUE(fakes.messageBoxes->shown.front().text.contains(QStringLiteral("could not be written")));
  EXPECT_EQ(fakes.beeper->count, 1);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(ScreenSaverWindowTest, TestAndSetupStartTheChosenModuleAndSayAFailedStart) {
  settings::ScreenSaverWindow window(std::nullopt);
  Choose(window, QStringLiteral("Bubbles"));
  Find<QPushButton>(window, "Test").click();
  Find<QPushButton>(window, "Setup").click();
  // Each command is the module's full path and a mode: /s runs it as the saver, /c opens its
  // configuration.
  EXPECT_EQ(fakes.starter->commands,
            (std::vector<QString>{"C:\\WINDOWS\\bubbles.scr /s", "C:\\WINDOWS\\bubbles.scr /c"}));
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());

  // The next start now fails with this code. The message must carry its number, 11, and the
  // module's description rather than its path.
  fakes.starter->codes = {platform::kNotExecutable};
  Find<QPushButton>(window, "Setup").click();
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_EQ(fakes.messageBoxes->shown.front().text, QStringLiteral("Bubbles cannot be started (start code 11)."));
}

TEST_F(ScreenSaverWindowTest, ThePowerTimeSaysWhereTheDisplayCannotPowerDownAndCannotBeSetThere) {
  // The first value is what the window is told about the display, the second whether the note
  // shows. An unknown answer (nullopt) is treated like true; a definite false alone shows the note
  // and disables the box.
  const std::pair<std::optional<bool>, bool> cases[] = {{std::nullopt, false}, {true, false}, {false, true}};
  for (const auto& [hasDpms, noteShown] : cases) {
    settings::ScreenSaverWindow window(hasDpms);
    // A child widget counts as visible only once its window is shown.
    window.show();
    EXPECT_EQ(Find<QLabel>(window, "PowerNote").isVisible(), noteShown);
    EXPECT_EQ(Find<QSpinBox>(window, "PowerOff").isEnabled(), !noteShown);
    EXPECT_EQ(Find<QLabel>(window, "PowerNote").text(), QStringLiteral("not available on this display"));
  }
}

// The look of Glimmerby's other dialogs, not the desktop's: their font
// (Liberation Sans for "MS Sans Serif"), and a fixed size with no minimise
// or maximise button.
TEST_F(ScreenSaverWindowTest, IsAFixedDialogInTheDialogsFont) {
  settings::ScreenSaverWindow window(std::nullopt);
  window.show();
  // QFontInfo gives the family actually resolved, so the comparison also holds where the wanted
  // font is substituted.
  EXPECT_EQ(QFontInfo(Find<QSpinBox>(window, "Delay").font()).family(), QFontInfo(platform::dialogFont()).family());
  EXPECT_TRUE(window.font().families().contains(QStringLiteral("Liberation Sans")));
  const Qt::WindowFlags flags = window.windowFlags();
  // CustomizeWindowHint turns off the default title bar buttons, so the close button has to be
  // requested explicitly.
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST_F(ScreenSaverWindowTest, F1OpensItsHelpTopic) {
  platform::setApplicationHelpFile(QStringLiteral("C:\\GLIMMER\\glimrby.hlp"));
  settings::ScreenSaverWindow window(std::nullopt);
  window.show();
  // The key goes to a control inside the window, which checks that F1 works while a control has
  // the focus.
  QTest::keyClick(&Find<QSpinBox>(window, "Delay"), Qt::Key_F1);
  // The help file is not set on the window, so it would outlive this test. It is cleared ahead of
  // the ASSERT, which returns at once when it fails.
  platform::setApplicationHelpFile(QString());
  ASSERT_EQ(fakes.help->calls.size(), 1u);
  EXPECT_EQ(fakes.help->calls[0].command, platform::HELP_CONTEXT);
  EXPECT_EQ(fakes.help->calls[0].data.context, settings::kScreenSaverHelpContext);
}

// Switched on, or another module chosen while on: the session is asked
// whether the screen saver can come on by itself, and a box says why not.
TEST_F(ScreenSaverWindowTest, MakingItTheSystemsSaverSaysWhereItCannotComeOn) {
  Entries("[windows]\nScreenSaveActive=1\n", "[boot]\nScrnSave.EXE=C:\\WINDOWS\\GLIMRBY.SCR\n");
  fakes.saverSession->answer = QStringLiteral("This is a Wayland session ...");
  {
    settings::ScreenSaverWindow window(std::nullopt);
    Find<QSpinBox>(window, "Delay").setValue(2);
    Ok(window);
    // The saver was already on with the same module, so a new delay alone asks nothing.
    EXPECT_EQ(fakes.saverSession->asked, 0);
  }
  settings::ScreenSaverWindow window(std::nullopt);
  Choose(window, QStringLiteral("Starfield"));
  Ok(window);
  EXPECT_EQ(fakes.saverSession->asked, 1);
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_EQ(fakes.messageBoxes->shown.front().text, fakes.saverSession->answer);
  EXPECT_EQ(fakes.messageBoxes->shown.front().flags, platform::MB_OK + platform::MB_ICONEXCLAMATION);
  // The box only informs: OK still accepts the dialog.
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
