// SPDX-License-Identifier: GPL-3.0-or-later
// The real glimmerby-install with desktop savers of its own: their modules in
// C:\WINDOWS and their Savers rows, on a first run and on a later run after a
// saver package went away and another came.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "platform/system/ModuleDescriptionReader.h"
#include "store/Database.h"
#include "store/RecordSet.h"
#include "tests/tools/ExecutableRun.h"
#include "tools/install/DesktopModule.h"

using tools_test::binary;
using tools_test::readAll;
using tools_test::RunResult;

namespace {

class DesktopSaverInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(programs()));
    ASSERT_TRUE(QDir().mkpath(configs()));
  }

  QString root() const { return temp_.filePath(QStringLiteral("drive_c")); }
  QString programs() const { return temp_.filePath(QStringLiteral("libexec")); }
  QString configs() const { return temp_.filePath(QStringLiteral("config")); }
  QString windows(const QString& file) const { return root() + QStringLiteral("/WINDOWS/") + file; }

  void write(const QString& path, const QByteArray& content, bool executable = false) const {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  }

  // A saver program, and its description file when label is given.
  void addSaver(const QString& program, const char* label = nullptr) const {
    write(programs() + QLatin1Char('/') + program, "#!/bin/sh\n", true);
    if (label)
      write(configs() + QLatin1Char('/') + program + QStringLiteral(".xml"),
            QByteArray("<screensaver name=\"") + program.toUtf8() + "\" _label=\"" + label + "\"/>\n");
  }
  void removeSaver(const QString& program) const {
    QFile::remove(programs() + QLatin1Char('/') + program);
    QFile::remove(configs() + QLatin1Char('/') + program + QStringLiteral(".xml"));
  }

  RunResult install(const QString& program = binary(QStringLiteral("glimmerby-install"))) const {
    return tools_test::run(program,
                           {QStringLiteral("--root"), root(), QStringLiteral("--desktop-savers"), programs(),
                            QStringLiteral("--desktop-saver-configs"), configs(), QStringLiteral("--verbose")},
                           60000, tools_test::privateHome(temp_.filePath(QStringLiteral("home"))));
  }

  // The Savers rows as (RecNum, SaverFile), in RecNum order.
  std::vector<std::pair<int, QString>> saversRows() const {
    store::Database db = store::Database::openHost(root() + QStringLiteral("/GLIMMER/GLIMRBY.MDB"));
    store::RecordSet savers = db.openRecordset(QStringLiteral("Savers"));
    savers.setIndex(QStringLiteral("RecNum"));
    std::vector<std::pair<int, QString>> rows;
    for (savers.moveFirst(); !savers.eof(); savers.moveNext())
      rows.emplace_back(store::toInt16(savers.field(QStringLiteral("RecNum"))),
                        store::toText(savers.field(QStringLiteral("SaverFile"))));
    return rows;
  }
  void execSql(const char* statement) const {
    store::Database db = store::Database::openHost(root() + QStringLiteral("/GLIMMER/GLIMRBY.MDB"));
    db.sqlite().exec(statement);
  }

  QSet<QString> moduleFiles() const {
    const QStringList names = QDir(root() + QStringLiteral("/WINDOWS")).entryList({QStringLiteral("*.SCR")}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
  }
  QString description(const QString& file) const {
    return platform::moduleDescription(readAll(windows(file)), file);
  }

  QTemporaryDir temp_;
};

TEST_F(DesktopSaverInstallTest, FirstRunGivesEachSaverAModuleAndARow) {
  addSaver(QStringLiteral("fontglide"), "Font Glide");
  addSaver(QStringLiteral("geodesic"), "Geodesic");
  addSaver(QStringLiteral("geodesicgears"), "Geodesic Gears");
  addSaver(QStringLiteral("noxml"));
  const RunResult result = install();
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();

  EXPECT_EQ(moduleFiles(), (QSet<QString>{"GLIMRBY.SCR", "STARS.SCR", "FONTGLID.SCR", "GEODESIC.SCR", "GEODES~1.SCR",
                                          "NOXML.SCR"}));
  const std::pair<const char*, const char*> named[] = {
      {"FONTGLID.SCR", "Font Glide"}, {"GEODESIC.SCR", "Geodesic"}, {"GEODES~1.SCR", "Geodesic Gears"}, {"NOXML.SCR", "Noxml"}};
  for (const auto& [file, name] : named) {
    SCOPED_TRACE(file);
    EXPECT_EQ(description(QString::fromLatin1(file)), QString::fromLatin1(name));
    EXPECT_TRUE(QFileInfo(windows(QString::fromLatin1(file))).isExecutable());
    EXPECT_TRUE(result.lines.contains(QStringLiteral("created C:\\WINDOWS\\%1 (%2)").arg(file, name)));
    // The module hands over to the host program of this build.
    EXPECT_TRUE(readAll(windows(QString::fromLatin1(file))).contains(QFileInfo(binary("glimmerby-hack")).canonicalFilePath().toUtf8()));
  }
  const std::vector<std::pair<int, QString>> expected = {
      {1, "STARS.SCR"}, {2, "FONTGLID.SCR"}, {3, "GEODESIC.SCR"}, {4, "GEODES~1.SCR"}, {5, "NOXML.SCR"}};
  EXPECT_EQ(saversRows(), expected);
}

TEST_F(DesktopSaverInstallTest, ASecondRunWithTheSameSaversChangesNothing) {
  addSaver(QStringLiteral("maze"), "Maze");
  ASSERT_EQ(install().exitCode, 0);
  const QByteArray module = readAll(windows(QStringLiteral("MAZE.SCR")));
  const RunResult again = install();
  ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
  for (const QString& line : again.lines.mid(0, again.lines.size() - 1))
    EXPECT_TRUE(line.startsWith(QStringLiteral("kept "))) << line.toStdString();
  EXPECT_EQ(readAll(windows(QStringLiteral("MAZE.SCR"))), module);
}

TEST_F(DesktopSaverInstallTest, ALaterRunFollowsThePackagesAndLeavesTheOwnersRowsAlone) {
  for (const char* program : {"attraction", "deco", "maze", "qix"}) addSaver(QString::fromLatin1(program), program);
  ASSERT_EQ(install().exitCode, 0);
  // The owner took Deco off the list, listed a module of their own, and left
  // a row whose file they deleted; a file of theirs holds a name that a new
  // saver would take.
  execSql("DELETE FROM Savers WHERE SaverFile = 'DECO.SCR'");
  execSql("INSERT INTO Savers (SaverFile, RecNum) VALUES ('mine.scr', 10), ('GONE.SCR', 11)");
  const QByteArray mine = "#!/bin/sh\n# SCRNSAVE:Mine\nexec true\n";
  write(windows(QStringLiteral("MINE.SCR")), mine, true);
  write(windows(QStringLiteral("FONTGLID.SCR")), "an owner's file", false);
  // The package with Maze and Qix went away; Font Glide came.
  removeSaver(QStringLiteral("maze"));
  removeSaver(QStringLiteral("qix"));
  addSaver(QStringLiteral("fontglide"), "Font Glide");

  const RunResult result = install();
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  EXPECT_EQ(moduleFiles(), (QSet<QString>{"GLIMRBY.SCR", "STARS.SCR", "ATTRACTI.SCR", "DECO.SCR", "MINE.SCR",
                                          "FONTGLID.SCR", "FONTGL~1.SCR"}));
  for (const char* line : {"removed C:\\WINDOWS\\MAZE.SCR (its saver is gone)", "removed C:\\WINDOWS\\QIX.SCR (its saver is gone)",
                           "kept C:\\WINDOWS\\DECO.SCR (deco)", "created C:\\WINDOWS\\FONTGL~1.SCR (Font Glide)",
                           "removed C:\\GLIMMER\\GLIMRBY.MDB Savers row GONE.SCR (its file is gone)"})
    EXPECT_TRUE(result.lines.contains(QString::fromLatin1(line))) << line;
  EXPECT_EQ(readAll(windows(QStringLiteral("MINE.SCR"))), mine);
  EXPECT_EQ(readAll(windows(QStringLiteral("FONTGLID.SCR"))), QByteArray("an owner's file"));
  const std::vector<std::pair<int, QString>> expected = {
      {1, "STARS.SCR"}, {2, "ATTRACTI.SCR"}, {3, "mine.scr"}, {4, "FONTGL~1.SCR"}};
  EXPECT_EQ(saversRows(), expected);
}

TEST_F(DesktopSaverInstallTest, ModulesOfAnUninstalledSaverFailToStartUntilTheNextRun) {
  addSaver(QStringLiteral("maze"), "Maze");
  ASSERT_EQ(install().exitCode, 0);
  removeSaver(QStringLiteral("maze"));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const RunResult run = tools_test::run(windows(QStringLiteral("MAZE.SCR")), {QStringLiteral("/s")}, 10000, environment);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("Maze is not installed"))) << run.errors.toStdString();
}

// As the package lays them out: the installer and the module in bin/, the
// helpers in lib/glimmerby/.
TEST_F(DesktopSaverInstallTest, ProgramsAndTheHelpFileAreFoundInThePackagesDirectories) {
  addSaver(QStringLiteral("maze"), "Maze");
  const QString bin = temp_.filePath(QStringLiteral("usr/bin"));
  const QString lib = temp_.filePath(QStringLiteral("usr/lib/glimmerby"));
  const QString share = temp_.filePath(QStringLiteral("usr/share/glimmerby"));
  ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(lib) && QDir().mkpath(share));
  for (const char* program : {"glimmerby-install", "glimmerby", "glimmerby-idle"})
    ASSERT_TRUE(QFile::copy(binary(QString::fromLatin1(program)), bin + QLatin1Char('/') + QString::fromLatin1(program)));
  for (const char* program : {"starfield", "glimmerby-hack", "glimmerby-select"})
    ASSERT_TRUE(QFile::copy(binary(QString::fromLatin1(program)), lib + QLatin1Char('/') + QString::fromLatin1(program)));
  ASSERT_TRUE(QFile::copy(binary(QStringLiteral("GLIMRBY.HLP")), share + QStringLiteral("/GLIMRBY.HLP")));

  const RunResult result = install(bin + QStringLiteral("/glimmerby-install"));
  ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
  EXPECT_EQ(readAll(windows(QStringLiteral("STARS.SCR"))), readAll(binary(QStringLiteral("starfield"))));
  EXPECT_EQ(readAll(root() + QStringLiteral("/GLIMMER/INCLUDE.EXE")), readAll(binary(QStringLiteral("glimmerby-select"))));
  EXPECT_EQ(readAll(root() + QStringLiteral("/GLIMMER/GLIMRBY.HLP")), readAll(binary(QStringLiteral("GLIMRBY.HLP"))));
  EXPECT_TRUE(readAll(windows(QStringLiteral("MAZE.SCR"))).contains("exec '" + lib.toUtf8() + "/glimmerby-hack' "));

  QFile::remove(lib + QStringLiteral("/glimmerby-hack"));
  const RunResult without = install(bin + QStringLiteral("/glimmerby-install"));
  EXPECT_EQ(without.exitCode, 1);
  EXPECT_TRUE(without.errors.contains(lib + QStringLiteral("/glimmerby-hack"))) << without.errors.toStdString();
}

}  // namespace
