// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-saver entries as the idle watcher reads them from the drive:
// each entry missing, damaged, or written in other letter case.
#include <gtest/gtest.h>

#include <QDir>

#include "tests/support/DriveFixture.h"
#include "tools/idle/SaverSettings.h"

namespace {

using idle::kDefaultTimeoutSeconds;
using idle::readSaverSettings;
using idle::SaverSettings;

const QString kWinIni = QStringLiteral("C:\\WINDOWS\\WIN.INI");
const QString kSystemIni = QStringLiteral("C:\\WINDOWS\\system.ini");

struct EntriesCase {
  const char* name;
  QByteArray winIni;
  QByteArray systemIni;
  bool active;
  int timeoutSeconds;
  const char* module;
  int problems;
};

void PrintTo(const EntriesCase& entries, std::ostream* out) { *out << entries.name; }

class SaverSettingsEntries : public ::testing::TestWithParam<EntriesCase> {
 protected:
  fixture::Drive drive;
};

TEST_P(SaverSettingsEntries, AreReadWithTheirDefaults) {
  drive.file(kWinIni, GetParam().winIni).file(kSystemIni, GetParam().systemIni);
  const SaverSettings settings = readSaverSettings();
  EXPECT_EQ(settings.active, GetParam().active);
  EXPECT_EQ(settings.timeoutSeconds, GetParam().timeoutSeconds);
  EXPECT_EQ(settings.module, QString::fromLatin1(GetParam().module));
  EXPECT_EQ(settings.problems.size(), GetParam().problems) << settings.problems.join(QLatin1Char('\n')).toStdString();
}

const QByteArray kSound = "[Windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=90\r\n";
const QByteArray kBoot = "[boot]\r\nScrnSave.EXE=C:\\WINDOWS\\GLIMRBY.SCR\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaverSettingsEntries,
    ::testing::Values(
        EntriesCase{"all_set", kSound, kBoot, true, 90, "C:\\WINDOWS\\GLIMRBY.SCR", 0},
        EntriesCase{"other_letter_case", "[windows]\nscreensaveactive=1\nSCREENSAVETIMEOUT=30\n",
                    "[BOOT]\nscrnsave.exe=c:\\windows\\glimrby.scr\n", true, 30, "c:\\windows\\glimrby.scr", 0},
        EntriesCase{"no_files_at_all", "", "", false, kDefaultTimeoutSeconds, "", 0},
        EntriesCase{"active_missing", "[Windows]\nScreenSaveTimeOut=90\n", kBoot, false, 90,
                    "C:\\WINDOWS\\GLIMRBY.SCR", 0},
        EntriesCase{"active_zero", "[Windows]\nScreenSaveActive=0\n", kBoot, false, kDefaultTimeoutSeconds,
                    "C:\\WINDOWS\\GLIMRBY.SCR", 0},
        EntriesCase{"active_not_a_number", "[Windows]\nScreenSaveActive=yes\n", kBoot, false,
                    kDefaultTimeoutSeconds, "C:\\WINDOWS\\GLIMRBY.SCR", 1},
        EntriesCase{"active_read_as_val_reads_it", "[Windows]\nScreenSaveActive= 1 ; on\n", kBoot, true,
                    kDefaultTimeoutSeconds, "C:\\WINDOWS\\GLIMRBY.SCR", 0},
        EntriesCase{"timeout_missing", "[Windows]\nScreenSaveActive=1\n", kBoot, true, kDefaultTimeoutSeconds,
                    "C:\\WINDOWS\\GLIMRBY.SCR", 0},
        EntriesCase{"timeout_zero", "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=0\n", kBoot, true,
                    kDefaultTimeoutSeconds, "C:\\WINDOWS\\GLIMRBY.SCR", 1},
        EntriesCase{"timeout_negative", "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=-60\n", kBoot, true,
                    kDefaultTimeoutSeconds, "C:\\WINDOWS\\GLIMRBY.SCR", 1},
        EntriesCase{"timeout_not_a_number", "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=soon\n", kBoot,
                    true, kDefaultTimeoutSeconds, "C:\\WINDOWS\\GLIMRBY.SCR", 1},
        EntriesCase{"timeout_read_as_val_reads_it", "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=20abc\n",
                    kBoot, true, 20, "C:\\WINDOWS\\GLIMRBY.SCR", 0},
        EntriesCase{"timeout_longest", "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=2147483647\n", kBoot,
                    true, 2147483647, "C:\\WINDOWS\\GLIMRBY.SCR", 0},
        EntriesCase{"timeout_too_large", "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=99999999999\n", kBoot,
                    true, kDefaultTimeoutSeconds, "C:\\WINDOWS\\GLIMRBY.SCR", 1},
        EntriesCase{"module_missing", kSound, "[boot]\nshell=progman.exe\n", true, 90, "", 0},
        EntriesCase{"module_with_blanks_around", kSound, "[boot]\nScrnSave.EXE=   C:\\WINDOWS\\STARS.SCR   \n",
                    true, 90, "C:\\WINDOWS\\STARS.SCR", 0},
        EntriesCase{"module_in_the_wrong_file", kSound + "[boot]\nScrnSave.EXE=C:\\WINDOWS\\STARS.SCR\n", "",
                    true, 90, "", 0},
        // A section name cut short leaves its keys in the section before:
        // they are not found, and the file is said to be damaged.
        EntriesCase{"section_cut_short", "[Windows\nScreenSaveActive=1\n", kBoot, false, kDefaultTimeoutSeconds,
                    "C:\\WINDOWS\\GLIMRBY.SCR", 1},
        EntriesCase{"nul_byte_ends_the_file", kSound, QByteArray("[boot]\nshell=x\n") + '\0' + "ScrnSave.EXE=A.SCR\n",
                    true, 90, "", 1},
        EntriesCase{"not_text", kSound, "[boot]\nScrnSave.EXE=C:\\WINDOWS\\GLIMRBY.SCR\n\xff\xfe\x80\n", true, 90,
                    "C:\\WINDOWS\\GLIMRBY.SCR", 1},
        EntriesCase{"both_damaged", "ScreenSaveActive\n", "garbage line\n", false, kDefaultTimeoutSeconds, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A number too large for the watcher is said to be one, with the range.
TEST(SaverSettings, ATimeoutOutOfRangeSaysTheRange) {
  fixture::Drive drive;
  drive.file(kWinIni, "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=99999999999\n");
  const SaverSettings settings = readSaverSettings();
  ASSERT_EQ(settings.problems.size(), 1);
  EXPECT_EQ(settings.problems.first(), QStringLiteral("WIN.INI [Windows] ScreenSaveTimeOut=99999999999 is out of "
                                                      "range: the time-out is 1 to 2147483647 seconds; 600 s are used"));
}

TEST(SaverSettings, AModulePathIsReadUpTo127Characters) {
  fixture::Drive drive;
  const QByteArray longPath = "C:\\" + QByteArray(200, 'A');
  drive.file(kSystemIni, "[boot]\nScrnSave.EXE=" + longPath + "\n");
  EXPECT_EQ(readSaverSettings().module, QString::fromLatin1(longPath.left(127)));
}

TEST(SaverSettings, AFileThatCannotBeReadIsSaidToBeSo) {
  fixture::Drive drive;
  ASSERT_TRUE(QFile::remove(drive.host(kWinIni)));
  ASSERT_TRUE(QDir().mkdir(drive.host(kWinIni)));
  const SaverSettings settings = readSaverSettings();
  EXPECT_FALSE(settings.active);
  ASSERT_EQ(settings.problems.size(), 1);
  EXPECT_TRUE(settings.problems.first().startsWith(QStringLiteral("C:\\WINDOWS\\WIN.INI cannot be read")))
      << settings.problems.first().toStdString();
}

TEST(SaverSettings, TheRunCommandIsTheModuleWithSlashS) {
  SaverSettings settings;
  settings.module = QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR");
  EXPECT_EQ(settings.runCommand(), QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR /s"));
}

// ScreenSavePowerOff: the minutes of a run before the monitor goes off, 0
// for never; missing or not such a number, 240, with a line that says so.
TEST(SaverSettings, ThePowerOffMinutesAreReadWithTheirDefault) {
  const struct {
    const char* entry;
    int minutes;
    int problems;
  } cases[] = {{"", 240, 0},
               {"ScreenSavePowerOff=30\n", 30, 0},
               {"ScreenSavePowerOff=0\n", 0, 0},
               {"screensavepoweroff=15 min\n", 15, 0},
               {"ScreenSavePowerOff=-5\n", 240, 1},
               {"ScreenSavePowerOff=never\n", 240, 1},
               {"ScreenSavePowerOff=99999999999\n", 240, 1}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.entry);
    fixture::Drive drive;
    drive.file(kWinIni, QByteArray("[Windows]\nScreenSaveActive=1\n") + entry.entry);
    const SaverSettings settings = readSaverSettings();
    EXPECT_EQ(settings.powerOffMinutes, entry.minutes);
    EXPECT_EQ(settings.problems.size(), entry.problems);
  }
}

}  // namespace
