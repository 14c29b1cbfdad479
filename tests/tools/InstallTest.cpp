// SPDX-License-Identifier: GPL-3.0-or-later
// The real glimmerby-install, run on a fresh temporary drive per test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include "platform/system/Drive.h"
#include "platform/system/Profile.h"
#include "store/Database.h"
#include "store/RecordSet.h"
#include "tests/tools/ExecutableRun.h"

using tools_test::binary;
using tools_test::readAll;
using tools_test::RunResult;

namespace {

const QStringList kInstalledFiles = {
    QStringLiteral("WINDOWS/bcsavers.ini"), QStringLiteral("WINDOWS/system.ini"),  QStringLiteral("WINDOWS/WIN.INI"),
    QStringLiteral("WINDOWS/GLIMRBY.SCR"),  QStringLiteral("WINDOWS/STARS.SCR"),   QStringLiteral("GLIMMER/GLIMRBY.MDB"),
    QStringLiteral("GLIMMER/INCLUDE.EXE"),  QStringLiteral("GLIMMER/GLIMRBY.HLP"),
};

const QString kUnit = QStringLiteral("systemd/user/glimmerby-idle.service");
const QString kUnitLink = QStringLiteral("systemd/user/graphical-session.target.wants/glimmerby-idle.service");
const QString kAutostart = QStringLiteral("autostart/glimmerby-idle.desktop");
const QStringList kWithSessions = {QStringLiteral("--verbose"), QStringLiteral("--session-entries")};

class InstallTest : public ::testing::Test {
 protected:
  QString root() const { return temp_.filePath(QStringLiteral("drive_c")); }
  QString host(const QString& relative) const { return root() + QLatin1Char('/') + relative; }
  // The user's configuration, never the real one.
  QString config(const QString& relative) const {
    return temp_.filePath(QStringLiteral("home/.config/") + relative);
  }

  // The machine's own desktop savers stay out of these runs.
  RunResult install(const QString& program = binary(QStringLiteral("glimmerby-install"))) const {
    return installAt(root(), program);
  }
  RunResult installWithSessions() const {
    return installAt(root(), binary(QStringLiteral("glimmerby-install")), kWithSessions);
  }

  // Every line of the run, the summary last.
  RunResult installAt(const QString& rootDir, const QString& program = binary(QStringLiteral("glimmerby-install")),
                      const QStringList& more = {QStringLiteral("--verbose")}) const {
    return tools_test::run(program,
                           QStringList{QStringLiteral("--root"), rootDir, QStringLiteral("--desktop-savers"),
                                       noSavers_.path(), QStringLiteral("--desktop-saver-configs"), noSavers_.path()} +
                               more,
                           60000, tools_test::privateHome(temp_.filePath(QStringLiteral("home"))));
  }

  void writeFile(const QString& relative, const QByteArray& content) const {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(host(relative)).absolutePath()));
    QFile file(host(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
  }

  QMap<QString, QByteArray> snapshot() const {
    QMap<QString, QByteArray> files;
    for (const QString& relative : kInstalledFiles) files[relative] = readAll(host(relative));
    return files;
  }

  QSet<QString> entries(const QString& relativeDir) const {
    const QStringList names = QDir(host(relativeDir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
  }

  QString dbDirectory() const {
    platform::setDriveRoot(root());
    QString buffer(128, QChar(0));
    const int length = platform::GetPrivateProfileString(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"),
                                                         QStringLiteral("<missing>"), buffer, 128,
                                                         QStringLiteral("bcsavers.ini"));
    return buffer.left(length);
  }

  store::Database database() const { return store::Database::openHost(host(QStringLiteral("GLIMMER/GLIMRBY.MDB"))); }

 protected:
  QTemporaryDir temp_;
  QTemporaryDir noSavers_;
};

TEST_F(InstallTest, FirstRunLaysOutTheWholeDrive) {
  const RunResult result = install();
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  const QStringList expected = {
      QStringLiteral("created C:\\ at ") + root(),
      QStringLiteral("created C:\\WINDOWS"),
      QStringLiteral("created C:\\WINDOWS\\SYSTEM"),
      QStringLiteral("created C:\\GLIMMER"),
      QStringLiteral("created C:\\WINDOWS\\bcsavers.ini [Glimmerby] DBDirectory"),
      QStringLiteral("created C:\\WINDOWS\\system.ini"),
      QStringLiteral("created C:\\WINDOWS\\WIN.INI"),
      QStringLiteral("created C:\\GLIMMER\\GLIMRBY.MDB"),
      QStringLiteral("created C:\\WINDOWS\\GLIMRBY.SCR"),
      QStringLiteral("created C:\\WINDOWS\\STARS.SCR"),
      QStringLiteral("created C:\\GLIMMER\\INCLUDE.EXE"),
      QStringLiteral("created C:\\GLIMMER\\GLIMRBY.HLP"),
      QStringLiteral("kept C:\\GLIMMER\\GLIMRBY.MDB Savers rows"),
      QStringLiteral("drive C: at ") + root() + QStringLiteral(": 12 made, 0 replaced, 0 removed, 1 kept, 0 tightened"),
  };
  EXPECT_EQ(result.lines, expected);
  // A scratch drive is no place for the user's sessions to start.
  EXPECT_FALSE(QFileInfo::exists(config(QString())));

  EXPECT_EQ(dbDirectory(), QStringLiteral("C:\\GLIMMER"));
  EXPECT_EQ(QFileInfo(host(QStringLiteral("WINDOWS/system.ini"))).size(), 0);
  EXPECT_EQ(QFileInfo(host(QStringLiteral("WINDOWS/WIN.INI"))).size(), 0);
  // Nothing but the installed files: no temporary file is left behind.
  EXPECT_EQ(entries(QStringLiteral("WINDOWS")),
            (QSet<QString>{"SYSTEM", "bcsavers.ini", "system.ini", "WIN.INI", "GLIMRBY.SCR", "STARS.SCR"}));
  EXPECT_EQ(entries(QStringLiteral("GLIMMER")), (QSet<QString>{"GLIMRBY.MDB", "INCLUDE.EXE", "GLIMRBY.HLP"}));
}

TEST_F(InstallTest, ProgramsArePlacedExecutableAndTheHelpFileReadable) {
  ASSERT_EQ(install().exitCode, 0);
  const struct {
    const char* placed;
    const char* built;
    bool executable;
  } copies[] = {{"WINDOWS/GLIMRBY.SCR", "glimmerby", true},
                {"WINDOWS/STARS.SCR", "starfield", true},
                {"GLIMMER/INCLUDE.EXE", "glimmerby-select", true},
                {"GLIMMER/GLIMRBY.HLP", "GLIMRBY.HLP", false}};
  for (const auto& [placed, built, executable] : copies) {
    SCOPED_TRACE(placed);
    const QFileInfo file(host(QString::fromLatin1(placed)));
    EXPECT_EQ(file.isExecutable(), executable);
    EXPECT_TRUE(file.isReadable());
    EXPECT_EQ(readAll(host(QString::fromLatin1(placed))), readAll(binary(QString::fromLatin1(built))));
  }
}

TEST_F(InstallTest, NewDatabaseHoldsTheStarterRows) {
  ASSERT_EQ(install().exitCode, 0);
  store::Database db = database();

  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  EXPECT_EQ(params.recordCount(), 1);
  const std::pair<const char*, const char*> fields[] = {
      {"ComboSelect", "(Random)"}, {"UsePassword", "0"}, {"TakeMessages", "-1"},
      {"QuipType", "1"},           {"PersonalMsg", "0"}, {"StaticText", ""},
      {"MessageText", ""},         {"Position", "1"},    {"Password", ""},
  };
  for (const auto& [name, value] : fields) {
    SCOPED_TRACE(name);
    const QVariant stored = params.field(QString::fromLatin1(name));
    EXPECT_FALSE(stored.isNull());
    EXPECT_EQ(stored.toString(), QString::fromLatin1(value));
  }

  store::RecordSet savers = db.openRecordset(QStringLiteral("Savers"));
  EXPECT_EQ(savers.recordCount(), 1);
  savers.setIndex(QStringLiteral("Savers"));
  savers.seek(QStringLiteral("STARS.SCR"));
  ASSERT_FALSE(savers.noMatch());
  EXPECT_EQ(store::toInt16(savers.field(QStringLiteral("RecNum"))), 1);
}

TEST_F(InstallTest, StarterQuotesAndPersonalMessagesAreNumberedOneToN) {
  ASSERT_EQ(install().exitCode, 0);
  store::Database db = database();
  // A fresh drive's personal messages are not empty either: the editor opens
  // on entries, where an empty table would meet the owner with a load error.
  const struct {
    const char* table;
    int fewest;
  } tables[] = {{"Sayings", 50}, {"Personal", 2}};
  for (const auto& [table, fewest] : tables) {
    SCOPED_TRACE(table);
    store::RecordSet sayings = db.openRecordset(QString::fromLatin1(table));
    QList<int> numbers;
    QSet<QString> texts;
    for (sayings.moveFirst(); !sayings.eof(); sayings.moveNext()) {
      const QString text = store::toText(sayings.field(QStringLiteral("Saying")));
      EXPECT_FALSE(text.isEmpty());
      EXPECT_LT(text.size(), 120) << text.toStdString();
      texts.insert(text);
      numbers << store::toInt16(sayings.field(QStringLiteral("RecNum")));
    }
    const int n = numbers.size();
    EXPECT_GE(n, fewest);
    EXPECT_EQ(texts.size(), n);
    std::sort(numbers.begin(), numbers.end());
    for (int i = 0; i < n; ++i) ASSERT_EQ(numbers[i], i + 1);
    // The banner draws a quote by seeking a number from 1 to the row count.
    sayings.setIndex(QStringLiteral("RecNum"));
    sayings.seek(n);
    EXPECT_FALSE(sayings.noMatch());
    EXPECT_EQ(sayings.recordCount(), n);
  }
}

TEST_F(InstallTest, SecondRunKeepsEverythingByteForByte) {
  ASSERT_EQ(install().exitCode, 0);
  const QMap<QString, QByteArray> before = snapshot();

  const RunResult again = install();
  ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
  EXPECT_EQ(again.lines.size(), 14);
  for (const QString& line : again.lines.mid(0, 13))
    EXPECT_TRUE(line.startsWith(QStringLiteral("kept "))) << line.toStdString();
  EXPECT_TRUE(again.lines.last().endsWith(QStringLiteral(": 0 made, 0 replaced, 0 removed, 13 kept, 0 tightened")));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(entries(QStringLiteral("GLIMMER")), (QSet<QString>{"GLIMRBY.MDB", "INCLUDE.EXE", "GLIMRBY.HLP"}));
}

TEST_F(InstallTest, ExistingFilesAreNeverTouchedWhateverTheirLetterCase) {
  const std::pair<const char*, QByteArray> existing[] = {
      {"windows/BCSAVERS.INI", "[glimmerby]\r\ndbdirectory=C:\\ELSEWHERE\r\n"},
      {"windows/System.Ini", "[boot]\r\nScrnSave.EXE=C:\\WINDOWS\\OTHER.SCR\r\n"},
      {"windows/win.ini", "[windows]\r\nScreenSaveActive=0\r\n"},
      {"glimmer/glimrby.mdb", "not a database, and not ours to replace"},
  };
  for (const auto& [path, content] : existing) writeFile(QString::fromLatin1(path), content);

  const RunResult result = install();
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  for (const char* line : {"kept C:\\WINDOWS", "kept C:\\GLIMMER", "kept C:\\WINDOWS\\bcsavers.ini [Glimmerby] DBDirectory", "kept C:\\WINDOWS\\system.ini",
                           "kept C:\\WINDOWS\\WIN.INI", "kept C:\\GLIMMER\\GLIMRBY.MDB"})
    EXPECT_TRUE(result.lines.contains(QString::fromLatin1(line))) << line;
  for (const auto& [path, content] : existing) EXPECT_EQ(readAll(host(QString::fromLatin1(path))), content) << path;
  EXPECT_EQ(entries(QStringLiteral("glimmer")), (QSet<QString>{"glimrby.mdb", "INCLUDE.EXE", "GLIMRBY.HLP"}));
  EXPECT_FALSE(QFileInfo::exists(host(QStringLiteral("WINDOWS"))));
}

struct IniCase {
  const char* name;
  QByteArray before;
  bool kept;
  QString dbDirectory;
};

void PrintTo(const IniCase& iniCase, std::ostream* out) { *out << iniCase.name; }

class BcsaversEntryTest : public InstallTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(BcsaversEntryTest, IsWrittenOnlyWhenTheKeyIsMissing) {
  writeFile(QStringLiteral("WINDOWS/bcsavers.ini"), GetParam().before);
  const RunResult result = install();
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  const QString line = QStringLiteral("C:\\WINDOWS\\bcsavers.ini [Glimmerby] DBDirectory");
  EXPECT_TRUE(result.lines.contains((GetParam().kept ? QStringLiteral("kept ") : QStringLiteral("created ")) + line));
  EXPECT_EQ(dbDirectory(), GetParam().dbDirectory);
  if (GetParam().kept) EXPECT_EQ(readAll(host(QStringLiteral("WINDOWS/bcsavers.ini"))), GetParam().before);
  else EXPECT_TRUE(readAll(host(QStringLiteral("WINDOWS/bcsavers.ini"))).contains("OtherKey"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BcsaversEntryTest,
    ::testing::Values(IniCase{"another_directory", "[Glimmerby]\nDBDirectory=D:\\DATA\n", true, "D:\\DATA"},
                      IniCase{"empty_value", "[Glimmerby]\nDBDirectory=\n", true, ""},
                      IniCase{"other_keys_only", "[Glimmerby]\nOtherKey=1\n", false, "C:\\GLIMMER"},
                      IniCase{"other_sections_only", "[Other]\nOtherKey=1\n", false, "C:\\GLIMMER"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallTest, ADifferentModuleOrHelpFileIsReplaced) {
  writeFile(QStringLiteral("WINDOWS/STARS.SCR"), "an older saver");
  writeFile(QStringLiteral("GLIMMER/GLIMRBY.HLP"), "an older help file");
  const RunResult result = install();
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  EXPECT_TRUE(result.lines.contains(QStringLiteral("replaced C:\\WINDOWS\\STARS.SCR")));
  EXPECT_TRUE(result.lines.contains(QStringLiteral("replaced C:\\GLIMMER\\GLIMRBY.HLP")));
  EXPECT_EQ(readAll(host(QStringLiteral("WINDOWS/STARS.SCR"))), readAll(binary(QStringLiteral("starfield"))));
  EXPECT_TRUE(QFileInfo(host(QStringLiteral("WINDOWS/STARS.SCR"))).isExecutable());
  EXPECT_EQ(readAll(host(QStringLiteral("GLIMMER/GLIMRBY.HLP"))), readAll(binary(QStringLiteral("GLIMRBY.HLP"))));
}

// As glimmerby-install writes a session file: a fingerprint of the text,
// then the text.
QByteArray writtenByTheInstaller(const QByteArray& body) {
  const QByteArray hash = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
  return "# Written by glimmerby-install, sha256 " + hash +
         " of the lines below; a copy you change is never overwritten.\n" + body;
}

TEST_F(InstallTest, TheSessionsStartTheIdleWatcherBesideTheInstallerOnThisDrive) {
  const QString rootDir = temp_.filePath(QStringLiteral("drive c %1"));
  ASSERT_EQ(installAt(rootDir, binary(QStringLiteral("glimmerby-install")), kWithSessions).exitCode, 0);
  const QString idle = binary(QStringLiteral("glimmerby-idle"));
  const QByteArray unit = readAll(config(kUnit));
  EXPECT_TRUE(unit.contains(("\nExecStart=" + idle + " --root \"" + temp_.filePath("drive c %%1") + "\"\n").toUtf8()))
      << unit.toStdString();
  EXPECT_TRUE(unit.contains("\nWantedBy=graphical-session.target\n"));
  EXPECT_TRUE(unit.contains(("\nConditionFileIsExecutable=" + idle + "\n").toUtf8())) << unit.toStdString();
  EXPECT_EQ(QFileInfo(config(kUnitLink)).symLinkTarget(), config(kUnit));
  const QByteArray autostart = readAll(config(kAutostart));
  EXPECT_TRUE(autostart.contains(("\nExec=" + idle + " --root \"" + temp_.filePath("drive c %%1") + "\"\n").toUtf8()))
      << autostart.toStdString();
  EXPECT_TRUE(autostart.contains("\nX-systemd-skip=true\n"));
  EXPECT_TRUE(autostart.contains(("\nTryExec=" + idle + "\n").toUtf8())) << autostart.toStdString();
}

TEST_F(InstallTest, ASessionFileItsOwnerChangedIsKeptAndAnOlderOneReplaced) {
  ASSERT_EQ(installWithSessions().exitCode, 0);
  QFile autostart(config(kAutostart));
  ASSERT_TRUE(autostart.open(QIODevice::Append));
  autostart.write("Hidden=true\n");
  autostart.close();
  const QByteArray changed = readAll(config(kAutostart));
  const QByteArray older = writtenByTheInstaller("[Service]\nExecStart=/old/place/glimmerby-idle\n");
  QFile unit(config(kUnit));
  ASSERT_TRUE(unit.open(QIODevice::WriteOnly | QIODevice::Truncate));
  unit.write(older);
  unit.close();
  // Disabled by its owner, and so it stays.
  ASSERT_TRUE(QFile::remove(config(kUnitLink)));

  const RunResult again = installWithSessions();
  ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
  EXPECT_TRUE(again.lines.contains(QStringLiteral("kept ") + config(kAutostart) +
                                   QStringLiteral(" (changed by its owner, left as it is)")));
  EXPECT_EQ(readAll(config(kAutostart)), changed);
  EXPECT_TRUE(again.lines.contains(QStringLiteral("replaced ") + config(kUnit)));
  EXPECT_TRUE(readAll(config(kUnit)).contains(("ExecStart=" + binary(QStringLiteral("glimmerby-idle"))).toUtf8()));
  EXPECT_FALSE(QFileInfo(config(kUnitLink)).isSymLink());
}

TEST_F(InstallTest, MissingBinariesBesideTheInstallerAreAnError) {
  QTemporaryDir lonelyBin;
  const QString installer = lonelyBin.filePath(QStringLiteral("glimmerby-install"));
  ASSERT_TRUE(QFile::copy(binary(QStringLiteral("glimmerby-install")), installer));
  const RunResult result = install(installer);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.errors.contains(lonelyBin.filePath(QStringLiteral("glimmerby")))) << result.errors.toStdString();
  EXPECT_TRUE(result.errors.contains(QStringLiteral("missing"))) << result.errors.toStdString();
  EXPECT_FALSE(QFileInfo::exists(host(QStringLiteral("WINDOWS/GLIMRBY.SCR"))));
}

TEST_F(InstallTest, ARootThatIsAFileIsAnError) {
  QFile file(root());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const RunResult result = install();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.errors.contains(QStringLiteral("not a directory"))) << result.errors.toStdString();
}

// Permissions on the drive, without the file type.
int modeOf(const QString& hostPath) {
  struct stat info {};
  return ::lstat(QFile::encodeName(hostPath).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

const std::pair<const char*, int> kPrivateModes[] = {
    {"", 0700},
    {"WINDOWS", 0700},
    {"WINDOWS/SYSTEM", 0700},
    {"GLIMMER", 0700},
    {"WINDOWS/bcsavers.ini", 0600},
    {"WINDOWS/system.ini", 0600},
    {"WINDOWS/WIN.INI", 0600},
    {"GLIMMER/GLIMRBY.MDB", 0600},
    {"GLIMMER/GLIMRBY.HLP", 0600},
    {"WINDOWS/GLIMRBY.SCR", 0700},
    {"WINDOWS/STARS.SCR", 0700},
    {"GLIMMER/INCLUDE.EXE", 0700},
};

TEST_F(InstallTest, AFreshDriveIsItsOwnersAlone) {
  ASSERT_EQ(install().exitCode, 0);
  for (const auto& [path, mode] : kPrivateModes) EXPECT_EQ(modeOf(host(QString::fromLatin1(path))), mode) << path;
}

TEST_F(InstallTest, AnOldDriveOpenToOthersIsTightenedAndLinksAreLeftAlone) {
  ASSERT_EQ(install().exitCode, 0);
  // As an older installation left it: readable by everyone, with a file of
  // the owner's and a link to a file outside the drive.
  writeFile(QStringLiteral("GLIMMER/NOTES.TXT"), "");
  const QString outside = temp_.filePath(QStringLiteral("outside.txt"));
  QFile(outside).open(QIODevice::WriteOnly);
  ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
  ASSERT_TRUE(QFile::link(outside, host(QStringLiteral("GLIMMER/link.txt"))));
  for (const auto& [path, mode] : kPrivateModes)
    ASSERT_EQ(::chmod(QFile::encodeName(host(QString::fromLatin1(path))).constData(), mode | 0055), 0) << path;
  ASSERT_EQ(::chmod(QFile::encodeName(host(QStringLiteral("GLIMMER/NOTES.TXT"))).constData(), 0664), 0);
  // And the wine prefix beside it as wine made it: closing its folder is
  // enough, wine's files below it are not walked.
  const QString prefix = root() + QStringLiteral(".wine");
  ASSERT_TRUE(QDir().mkpath(prefix));
  QFile(prefix + QStringLiteral("/user.reg")).open(QIODevice::WriteOnly);
  for (const auto& [path, mode] : {std::pair{prefix, 0755}, {prefix + QStringLiteral("/user.reg"), 0644}})
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);

  const RunResult again = install();
  ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
  for (const auto& [path, mode] : kPrivateModes) EXPECT_EQ(modeOf(host(QString::fromLatin1(path))), mode) << path;
  EXPECT_EQ(modeOf(host(QStringLiteral("GLIMMER/NOTES.TXT"))), 0600);
  EXPECT_EQ(modeOf(outside), 0644);
  EXPECT_TRUE(again.lines.contains(QStringLiteral("tightened C:\\ at ") + root()));
  EXPECT_TRUE(again.lines.contains(QStringLiteral("tightened C:\\GLIMMER\\GLIMRBY.MDB"))) << again.lines.join('\n').toStdString();
  EXPECT_EQ(modeOf(prefix), 0700);
  EXPECT_EQ(modeOf(prefix + QStringLiteral("/user.reg")), 0644);
  EXPECT_TRUE(again.lines.contains(QStringLiteral("tightened ") + prefix));
  EXPECT_TRUE(again.lines.last().endsWith(QStringLiteral(" 14 tightened"))) << again.lines.last().toStdString();
}

TEST_F(InstallTest, WithoutVerboseOnlyTheCountsAreSaid) {
  const RunResult result = installAt(root(), binary(QStringLiteral("glimmerby-install")), {});
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  EXPECT_EQ(result.lines, QStringList{QStringLiteral("drive C: at ") + root() +
                                      QStringLiteral(": 12 made, 0 replaced, 0 removed, 1 kept, 0 tightened")});
}

// Only the user's own drive is started with the sessions unasked; a scratch
// drive is not (the first run above), nor one the owner says not to.
TEST_F(InstallTest, TheUsersOwnDriveIsStartedWithTheSessionsUnlessSaidNot) {
  const QString home = temp_.filePath(QStringLiteral("home"));
  QProcessEnvironment user = tools_test::privateHome(home);
  user.remove(QStringLiteral("GLIMMERBY_ROOT"));
  user.remove(QStringLiteral("XDG_DATA_HOME"));
  const QStringList noSavers = {QStringLiteral("--desktop-savers"), noSavers_.path()};
  const RunResult refused =
      tools_test::run(binary(QStringLiteral("glimmerby-install")), noSavers + QStringList{"--no-session-entries"}, 60000, user);
  ASSERT_EQ(refused.exitCode, 0) << refused.errors.toStdString();
  EXPECT_FALSE(QFileInfo::exists(config(kAutostart)));

  const RunResult own = tools_test::run(binary(QStringLiteral("glimmerby-install")), noSavers, 60000, user);
  ASSERT_EQ(own.exitCode, 0) << own.errors.toStdString();
  const QString drive = home + QStringLiteral("/.local/share/glimmerby/drive_c");
  EXPECT_EQ(own.lines, QStringList{QStringLiteral("drive C: at ") + drive +
                                   QStringLiteral(": 3 made, 0 replaced, 0 removed, 13 kept, 0 tightened")});
  EXPECT_TRUE(readAll(config(kAutostart)).contains(("--root " + drive + "\n").toUtf8()));
  EXPECT_TRUE(readAll(config(kUnit)).contains(("--root " + drive + "\n").toUtf8()));
}

// Entries that an install from a build tree left, whose program has gone
// with the tree, hide the package's own: a later run removes them. Entries
// whose program is there, or that their owner changed, stay.
TEST_F(InstallTest, SessionEntriesWhoseProgramIsGoneAreRemovedTheOthersKept) {
  const auto write = [](const QString& path, const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  const QString gone = temp_.filePath(QStringLiteral("build 100%/bin/glimmerby-idle"));
  write(config(kUnit), writtenByTheInstaller(("[Unit]\nConditionFileIsExecutable=" +
                                              QString(gone).replace("%", "%%") + "\n").toUtf8()));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(config(kUnitLink)).absolutePath()));
  ASSERT_TRUE(QFile::link(config(kUnit), config(kUnitLink)));
  write(config(kAutostart), writtenByTheInstaller(("[Desktop Entry]\nTryExec=" + gone + "\n").toUtf8()));
  const RunResult result = install();
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  EXPECT_FALSE(QFileInfo::exists(config(kUnit)));
  EXPECT_FALSE(QFileInfo(config(kUnitLink)).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(config(kAutostart)));
  EXPECT_TRUE(result.lines.contains(QStringLiteral("removed ") + config(kAutostart) + QStringLiteral(" (its program ") +
                                    gone + QStringLiteral(" is gone)")))
      << result.lines.join('\n').toStdString();

  const QByteArray present =
      writtenByTheInstaller(("[Desktop Entry]\nTryExec=" + binary(QStringLiteral("glimmerby-idle")) + "\n").toUtf8());
  const QByteArray changed = writtenByTheInstaller("[Unit]\nConditionFileIsExecutable=/gone\n") + "# mine\n";
  write(config(kAutostart), present);
  write(config(kUnit), changed);
  ASSERT_EQ(install().exitCode, 0);
  EXPECT_EQ(readAll(config(kAutostart)), present);
  EXPECT_EQ(readAll(config(kUnit)), changed);
}

}  // namespace
