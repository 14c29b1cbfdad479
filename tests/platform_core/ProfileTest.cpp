// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <tuple>

#include "platform/system/Profile.h"
#include "tests/platform_core/TempDrive.h"

namespace {

using testing_core::TempDrive;

const QChar kNul(u'\0');

QString nuls(int n) { return QString(n, kNul); }

// The value a 128-character NUL buffer holds after a private-profile read,
// cut at its first NUL as the callers do.
QString readPrivate(const QString& section, const QString& key, const QString& file,
                    const QString& fallback = QStringLiteral("<default>")) {
  QString buffer = nuls(128);
  const int n = platform::GetPrivateProfileString(section, key, fallback, buffer, 128, file);
  EXPECT_EQ(buffer.at(n), kNul);
  return buffer.left(n);
}

class Profile : public ::testing::Test {
 protected:
  Profile() {
    drive.write(QStringLiteral("WINDOWS/system.ini"),
                "; the system's settings\n"
                "[boot]\n"
                "shell=progman.exe\n"
                "scrnsave.exe=C:\\WINDOWS\\SSTARS.SCR\n"
                "\n"
                "; display drivers\n"
                "[386Enh]\n"
                "woafont=dosapp.fon\n");
  }
  TempDrive drive;
};

TEST_F(Profile, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), QStringLiteral("bcsavers.ini")),
            QStringLiteral("<default>"));
  EXPECT_EQ(readPrivate(QStringLiteral("Nowhere"), QStringLiteral("shell"), QStringLiteral("system.ini")),
            QStringLiteral("<default>"));
  EXPECT_EQ(readPrivate(QStringLiteral("boot"), QStringLiteral("nothing"), QStringLiteral("system.ini")),
            QStringLiteral("<default>"));
  EXPECT_EQ(readPrivate(QStringLiteral("boot"), QStringLiteral("shell"), QStringLiteral("D:\\system.ini")),
            QStringLiteral("<default>"));
  EXPECT_EQ(readPrivate(QStringLiteral("boot"), QStringLiteral("shell"), QStringLiteral("C:\\WINDOWS")),
            QStringLiteral("<default>"));
  EXPECT_EQ(readPrivate(QStringLiteral("boot"), QStringLiteral("nothing"), QStringLiteral("system.ini"), QString()),
            QString());
}

TEST_F(Profile, SectionKeyAndFileNamesIgnoreCase) {
  EXPECT_EQ(readPrivate(QStringLiteral("Boot"), QStringLiteral("ScrnSave.EXE"), QStringLiteral("SYSTEM.INI")),
            QStringLiteral("C:\\WINDOWS\\SSTARS.SCR"));
  EXPECT_EQ(readPrivate(QStringLiteral("386ENH"), QStringLiteral("WOAFONT"), QStringLiteral("c:\\windows\\System.Ini")),
            QStringLiteral("dosapp.fon"));
}

TEST_F(Profile, FileWithoutDirectoryIsInTheWindowsDirectory) {
  drive.write(QStringLiteral("bcsavers.ini"), "[Glimmerby]\nDBDirectory=C:\\AT_ROOT\n");
  drive.write(QStringLiteral("WINDOWS/bcsavers.ini"), "[Glimmerby]\nDBDirectory=C:\\GLIMMER\n");
  drive.write(QStringLiteral("GLIMMER/own.ini"), "[Glimmerby]\nDBDirectory=C:\\OWN\n");
  EXPECT_EQ(readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), QStringLiteral("bcsavers.ini")),
            QStringLiteral("C:\\GLIMMER"));
  EXPECT_EQ(readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), QStringLiteral("\\bcsavers.ini")),
            QStringLiteral("C:\\AT_ROOT"));
  EXPECT_EQ(readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), QStringLiteral("C:/GLIMMER/own.ini")),
            QStringLiteral("C:\\OWN"));
}

TEST_F(Profile, GetProfileStringReadsWinIni) {
  drive.write(QStringLiteral("WINDOWS/win.ini"), "[windows]\nScreenSaveActive=1\n");
  QString buffer = nuls(16);
  EXPECT_EQ(platform::GetProfileString(QStringLiteral("Windows"), QStringLiteral("ScreenSaveActive"),
                                       QStringLiteral("0"), buffer, 16),
            1);
  EXPECT_EQ(buffer, QStringLiteral("1") + nuls(15));
}

TEST_F(Profile, ValuesKeepTheirTextAsUtf8) {
  drive.write(QStringLiteral("WINDOWS/text.ini"), "[T]\nquote =  Grüße, \"quoted\" ; not a comment  \n");
  EXPECT_EQ(readPrivate(QStringLiteral("T"), QStringLiteral("quote"), QStringLiteral("text.ini")),
            QStringLiteral("Grüße, \"quoted\" ; not a comment"));
}

TEST_F(Profile, OnePairOfEnclosingQuotesIsDropped) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {
      {"\"C:\\GLIMMER\"", "C:\\GLIMMER"}, {"'C:\\GLIMMER'", "C:\\GLIMMER"}, {"\"\"twice\"\"", "\"twice\""},
      {"\" spaces \"", " spaces "},         {"\"\"", ""},                   {"\"", "\""},
      {"\"open", "\"open"},                 {"\"mixed'", "\"mixed'"},        {"in \"the\" middle", "in \"the\" middle"},
  };
  for (const auto& c : cases) {
    drive.write(QStringLiteral("WINDOWS/bcsavers.ini"), QByteArray("[Glimmerby]\nDBDirectory=") + c.stored + "\n");
    EXPECT_EQ(readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), QStringLiteral("bcsavers.ini")),
              QString::fromLatin1(c.read))
        << c.stored;
  }
  drive.write(QStringLiteral("WINDOWS/win.ini"), "[windows]\nScreenSaveActive=\"1\"\n");
  QString buffer = nuls(16);
  platform::GetProfileString(QStringLiteral("Windows"), QStringLiteral("ScreenSaveActive"), QStringLiteral("0"),
                             buffer, 16);
  EXPECT_EQ(buffer.left(buffer.indexOf(kNul)), QStringLiteral("1"));
}

// What sits at an INI file's path is read only when it is a regular file of
// at most 1 MB: a FIFO would block the read for ever, a device would stream
// without end. Anything else counts as missing for a read, and is left alone
// by a write.
TEST_F(Profile, OnlyASmallRegularFileIsRead) {
  const QString path = drive.host(QStringLiteral("WINDOWS/bcsavers.ini"));
  const std::function<void()> makers[] = {
      [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
      [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
      [&] { ASSERT_TRUE(QDir().mkpath(path)); },
      [&] { drive.write(QStringLiteral("WINDOWS/bcsavers.ini"),
                        "[Glimmerby]\nDBDirectory=C:\\GLIMMER\n" + QByteArray(1024 * 1024, ';')); },
  };
  for (const auto& make : makers) {
    QFile::remove(path);
    QDir(path).removeRecursively();
    make();
    const QFileInfo before(path);
    auto read = std::async(std::launch::async, [] {
      return readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), QStringLiteral("bcsavers.ini"));
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::fprintf(stderr, "the read of %s does not end\n", qPrintable(path));
      std::_Exit(1);
    }
    EXPECT_EQ(read.get(), QStringLiteral("<default>")) << qPrintable(before.symLinkTarget());
    EXPECT_FALSE(platform::WritePrivateProfileString(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"),
                                                     QStringLiteral("C:\\X"), QStringLiteral("bcsavers.ini")));
    const QFileInfo after(path);
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.size(), before.size());
  }
}

TEST_F(Profile, LongValuesAreCutToTheBuffer) {
  const QString exact(127, QLatin1Char('a'));
  const QString longer(200, QLatin1Char('b'));
  drive.write(QStringLiteral("WINDOWS/bcsavers.ini"),
              "[Glimmerby]\nExact=" + exact.toUtf8() + "\nLonger=" + longer.toUtf8() + "\n");
  EXPECT_EQ(readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("Exact"), QStringLiteral("bcsavers.ini")), exact);
  EXPECT_EQ(readPrivate(QStringLiteral("Glimmerby"), QStringLiteral("Longer"), QStringLiteral("bcsavers.ini")),
            longer.left(127));
}

struct BufferCase {
  const char* name;
  QString fallback;
  QString buffer;
  int size;
  int copied;
  QString after;
};

void PrintTo(const BufferCase& c, std::ostream* out) { *out << c.name; }

class BufferRules : public ::testing::TestWithParam<BufferCase> {
 protected:
  TempDrive drive;
};

TEST_P(BufferRules, CopyAsWindowsDoes) {
  const BufferCase& c = GetParam();
  QString buffer = c.buffer;
  EXPECT_EQ(platform::GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), c.fallback, buffer, c.size,
                                              QStringLiteral("none.ini")),
            c.copied);
  EXPECT_EQ(buffer, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BufferRules,
    ::testing::Values(
        BufferCase{"RestOfBufferUntouched", QStringLiteral("abc"), QString(8, QLatin1Char('x')), 8, 3,
                   QStringLiteral("abc") + kNul + QStringLiteral("xxxx")},
        BufferCase{"CutAtFirstNul", QStringLiteral("ab") + kNul + QStringLiteral("cd"), nuls(8), 8, 2,
                   QStringLiteral("ab") + nuls(6)},
        BufferCase{"CutToSizeMinusOne", QStringLiteral("abcdef"), QString(6, QLatin1Char('x')), 4, 3,
                   QStringLiteral("abc") + kNul + QStringLiteral("xx")},
        BufferCase{"ShortBufferGrows", QStringLiteral("abc"), QString(), 6, 3, QStringLiteral("abc") + nuls(3)},
        BufferCase{"SizeOneCopiesOnlyTheNul", QStringLiteral("abc"), QStringLiteral("xx"), 1, 0,
                   kNul + QStringLiteral("x")},
        BufferCase{"SizeZeroCopiesNothing", QStringLiteral("abc"), QStringLiteral("xx"), 0, 0, QStringLiteral("xx")},
        BufferCase{"NegativeSizeCopiesNothing", QStringLiteral("abc"), QStringLiteral("xx"), -5, 0,
                   QStringLiteral("xx")}),
    [](const ::testing::TestParamInfo<BufferCase>& info) { return std::string(info.param.name); });

TEST_F(Profile, WriteKeepsTheRestOfTheFile) {
  const QString expected = QStringLiteral(
      "; the system's settings\n"
      "[boot]\n"
      "shell=progman.exe\n"
      "scrnsave.exe=C:\\WINDOWS\\GLIMRBY.SCR\n"
      "\n"
      "; display drivers\n"
      "[386Enh]\n"
      "woafont=dosapp.fon\n");
  // The second write of the same value must leave the file as the first did.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(platform::WritePrivateProfileString(QStringLiteral("Boot"), QStringLiteral("ScrnSave.EXE"),
                                                    QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR"),
                                                    QStringLiteral("system.ini")));
    EXPECT_EQ(QString::fromUtf8(drive.read(QStringLiteral("WINDOWS/system.ini"))), expected) << "round " << round;
  }
  EXPECT_EQ(QDir(drive.host(QStringLiteral("WINDOWS"))).entryList(QDir::Files),
            QStringList{QStringLiteral("system.ini")});
}

// A file as Windows leaves it: CR LF line ends, blanks around "=", comments
// and blank lines. A write changes the one entry and nothing else.
struct CrLfWrite {
  const char* name;
  const char* section;
  const char* key;
  const char* value;
  QByteArray before;
  QByteArray after;
};

void PrintTo(const CrLfWrite& c, std::ostream* out) { *out << c.name; }

const QByteArray kCrLfSystemIni =
    "; SYSTEM.INI\r\n"
    "[boot]\r\n"
    "shell=progman.exe\r\n"
    "SCRNSAVE.EXE = C:\\WINDOWS\\SSTARS.SCR\r\n"
    "\r\n"
    "; drivers\r\n"
    "[386Enh]\r\n"
    "woafont=dosapp.fon\r\n";

class CrLfWrites : public ::testing::TestWithParam<CrLfWrite> {
 protected:
  TempDrive drive;
};

TEST_P(CrLfWrites, ChangeOnlyTheEntryWritten) {
  const CrLfWrite& c = GetParam();
  drive.write(QStringLiteral("WINDOWS/system.ini"), c.before);
  ASSERT_TRUE(platform::WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                                  QString::fromUtf8(c.value), QStringLiteral("system.ini")));
  EXPECT_EQ(drive.read(QStringLiteral("WINDOWS/system.ini")), c.after);
  EXPECT_EQ(readPrivate(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("system.ini")),
            QString::fromUtf8(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrLfWrites,
    ::testing::Values(
        CrLfWrite{"AKeyInPlaceKeepsItsSpelling", "Boot", "ScrnSave.exe", "C:\\WINDOWS\\GLIMRBY.SCR", kCrLfSystemIni,
                  QByteArray(kCrLfSystemIni).replace("SSTARS.SCR", "GLIMRBY.SCR")},
        CrLfWrite{"ANewKeyFollowsTheSectionsLastEntry", "boot", "network.drv", "", kCrLfSystemIni,
                  QByteArray(kCrLfSystemIni).replace("SSTARS.SCR\r\n", "SSTARS.SCR\r\nnetwork.drv=\r\n")},
        CrLfWrite{"ANewSectionGoesAtTheEnd", "Glimmerby", "DBDirectory", "C:\\GLIMMER", kCrLfSystemIni,
                  kCrLfSystemIni + "\r\n[Glimmerby]\r\nDBDirectory=C:\\GLIMMER\r\n"},
        CrLfWrite{"ALastLineWithoutItsEndGetsOne", "386Enh", "device", "vpd.386",
                  QByteArray(kCrLfSystemIni).chopped(2),
                  kCrLfSystemIni + "device=vpd.386\r\n"},
        CrLfWrite{"TheSignatureStays", "Glimmerby", "DBDirectory", "D:\\DATA",
                  "\xEF\xBB\xBF[Glimmerby]\r\nDBDirectory=C:\\GLIMMER\r\n",
                  "\xEF\xBB\xBF[Glimmerby]\r\nDBDirectory=D:\\DATA\r\n"},
        CrLfWrite{"AnEmptySectionTakesTheKeyUnderItsHeading", "Glimmerby", "DBDirectory", "C:\\GLIMMER",
                  "[Glimmerby]\r\n\r\n[boot]\r\nshell=progman.exe\r\n",
                  "[Glimmerby]\r\nDBDirectory=C:\\GLIMMER\r\n\r\n[boot]\r\nshell=progman.exe\r\n"}),
    [](const ::testing::TestParamInfo<CrLfWrite>& info) { return std::string(info.param.name); });

// An entry that would not read back as one line is refused, and the file
// stays as it was.
TEST_F(Profile, WriteRefusesAnEntryThatIsNoSingleLine) {
  const QByteArray before = drive.read(QStringLiteral("WINDOWS/system.ini"));
  const std::tuple<const char*, const char*, const char*> entries[] = {
      {"boot", "shell", "x.exe\n[386Enh]"}, {"boot", "a=b", "v"}, {"boot]", "k", "v"}, {"boot", " ", "v"},
      {"boot", "; note", "v"}};
  for (const auto& [section, key, value] : entries) {
    EXPECT_FALSE(platform::WritePrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                     QString::fromUtf8(value), QStringLiteral("system.ini")))
        << section << " " << key;
  }
  EXPECT_EQ(drive.read(QStringLiteral("WINDOWS/system.ini")), before);
}

TEST_F(Profile, WriteCreatesSectionAndFileThenReadsBack) {
  ASSERT_TRUE(platform::WritePrivateProfileString(QStringLiteral("Glimmerby"), QStringLiteral("Note"),
                                                  QStringLiteral("two  words, Grüße"), QStringLiteral("system.ini")));
  EXPECT_EQ(readPrivate(QStringLiteral("GLIMMERBY"), QStringLiteral("note"), QStringLiteral("system.ini")),
            QStringLiteral("two  words, Grüße"));
  EXPECT_EQ(readPrivate(QStringLiteral("boot"), QStringLiteral("shell"), QStringLiteral("system.ini")),
            QStringLiteral("progman.exe"));

  ASSERT_TRUE(platform::WriteProfileString(QStringLiteral("Windows"), QStringLiteral("ScreenSaveActive"),
                                           QStringLiteral("1")));
  EXPECT_EQ(QString::fromUtf8(drive.read(QStringLiteral("WINDOWS/WIN.INI"))), QStringLiteral("[Windows]\nScreenSaveActive=1\n"));
}

TEST_F(Profile, WriteFailsWithoutTheDirectoryAndCreatesNone) {
  EXPECT_FALSE(platform::WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                                                   QStringLiteral("C:\\NODIR\\x.ini")));
  EXPECT_FALSE(QFile::exists(drive.host(QStringLiteral("NODIR"))));
  EXPECT_FALSE(platform::WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                                                   QStringLiteral("D:\\x.ini")));
  ASSERT_TRUE(QDir(drive.host(QStringLiteral("WINDOWS"))).removeRecursively());
  EXPECT_FALSE(platform::WriteProfileString(QStringLiteral("Windows"), QStringLiteral("ScreenSaveActive"),
                                            QStringLiteral("1")));
  EXPECT_FALSE(QFile::exists(drive.host(QStringLiteral("WINDOWS"))));
}

TEST_F(Profile, WriteLeavesAnUnreadableFileAlone) {
  QFile file(drive.host(QStringLiteral("WINDOWS/system.ini")));
  ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
  if (file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads any file";
  EXPECT_FALSE(platform::WritePrivateProfileString(QStringLiteral("boot"), QStringLiteral("shell"),
                                                   QStringLiteral("other.exe"), QStringLiteral("system.ini")));
  ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_TRUE(drive.read(QStringLiteral("WINDOWS/system.ini")).contains("shell=progman.exe"));
}

}  // namespace
