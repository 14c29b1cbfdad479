// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line modes and what a run prepares before the banner takes over.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <SQLiteCpp/Database.h>

#include "config/Windows.h"
#include "main/Startup.h"
#include "tests/support/WindowFixture.h"

namespace {

using fixture::WindowTest;
using glim::run;
using glim::settings;

class StartupTest : public WindowTest {
 protected:
  bool RunStarted() { return Window("Banner").loaded(); }

  glim::ConfigWindows configWindows;
};

// Even beside a running saver; the hourglass shows until the dialog is up.
TEST_F(StartupTest, ConfigureModeIsExactlySlashCOrSlashCapitalCAndShowsTheDialog) {
  for (const char* line : {"/c", "/C"}) {
    auto& f = platform::installFakes();
    f.instance->previous = true;
    glim::resetShared();
    glim::Main(QString::fromLatin1(line));
    EXPECT_FALSE(RunStarted()) << line;
    EXPECT_FALSE(f.programEnd->ended()) << line;
    EXPECT_EQ(run.DataDir, QStringLiteral("C:\\GLIMMER")) << line;
    EXPECT_TRUE(f.messageBoxes->shown.empty()) << line;
    EXPECT_TRUE(configWindows.config.window()->isVisible()) << line;
    EXPECT_EQ(f.pointer->history.front(), platform::PointerShape::Hourglass) << line;
    EXPECT_EQ(f.pointer->shape, platform::PointerShape::Default) << line;
    configWindows.config.destroyWithoutUnload();
  }
}

TEST_F(StartupTest, AnyOtherLineRuns) {
  for (const char* line : {"", "/s", "/cx", " /c", "/z", "/S"}) {
    glim::resetShared();
    Window("Banner").unload();
    glim::Main(QString::fromLatin1(line));
    EXPECT_TRUE(RunStarted()) << '"' << line << '"';
    EXPECT_FALSE(fakes.programEnd->ended()) << line;
  }
}

TEST_F(StartupTest, SlashZNamesTheSaverTrimmed) {
  drive.params({.ComboSelect = QStringLiteral("STORED.SCR")});
  const struct {
    const char* line;
    const char* saver;
  } cases[] = {{"/ZSTARS.SCR", "STARS.SCR"}, {"/Z   STARS.SCR   ", "STARS.SCR"}, {"/Z", "(Random)"},
               {"/Z   ", "(Random)"},       {"/zSTARS.SCR", "STORED.SCR"}, {"/s", "STORED.SCR"}};
  for (const auto& c : cases) {
    glim::resetShared();
    glim::Main(QString::fromLatin1(c.line));
    EXPECT_EQ(settings.ComboSelect, QString::fromLatin1(c.saver)) << c.line;
  }
}

TEST_F(StartupTest, SecondInstanceEndsSilentlyUnlessNamedOrConfiguring) {
  const struct {
    const char* line;
    bool runs;
  } cases[] = {{"", false}, {"/s", false}, {"/ZSTARS.SCR", true}, {"/Z", true}};
  for (const auto& c : cases) {
    platform::installFakes().instance->previous = true;
    glim::resetShared();
    Window("Banner").unload();
    glim::Main(QString::fromLatin1(c.line));
    EXPECT_EQ(RunStarted(), c.runs) << c.line;
    EXPECT_EQ(platform::services().programEnd->ended(), !c.runs) << c.line;
    EXPECT_FALSE(Window("BlankForm").loaded() && !c.runs) << c.line;
  }
}

// The run says on the display whether a password guards it, for the idle
// watcher; a run that no password guards says nothing.
TEST_F(StartupTest, AGuardedRunSaysSoOnTheDisplay) {
  struct Case {
    QVariant usePassword;
    QVariant password;
    bool marked;
  };
  for (const Case& c : {Case{-1, QStringLiteral("secret"), true}, Case{0, QStringLiteral("secret"), false},
                        Case{-1, QString(), false}}) {
    drive.params({.UsePassword = c.usePassword, .Password = c.password});
    auto& f = platform::installFakes();
    glim::resetShared();
    glim::Main(QStringLiteral("/s"));
    EXPECT_TRUE(RunStarted());
    EXPECT_EQ(f.instance->markedGuarded, c.marked) << c.usePassword.toInt() << ' ' << c.password.toString().toStdString();
  }
}

TEST_F(StartupTest, RunShowsTheBlankScreenInADrawnColourBeforeTheBanner) {
  const struct {
    double r;
    QColor colour;
  } cases[] = {{0.0, QColor(0, 0, 128)}, {0.5, QColor(128, 128, 128)}, {0.9999, QColor(255, 255, 0)}};
  for (const auto& c : cases) {
    auto& f = platform::installFakes();
    f.random->values = {c.r};
    glim::resetShared();
    Window("BlankForm").unload();
    glim::Main(QStringLiteral("/s"));
    EXPECT_TRUE(Window("BlankForm").loaded());
    EXPECT_TRUE(Window("BlankForm").window()->isVisible());
    EXPECT_EQ(Window("BlankForm").backColor(), c.colour) << c.r;
    EXPECT_GE(f.random->randomizeCount, 1);
  }
  EXPECT_EQ(platform::services().pointer->current(), platform::PointerShape::Hourglass);
  EXPECT_EQ(run.InputArmed, glim::False);
  EXPECT_EQ(run.RunState, 1);
  EXPECT_TRUE(run.RunOrigin.isEmpty());
  EXPECT_TRUE(RunStarted());
}

class DataFileTest : public StartupTest, public ::testing::WithParamInterface<const char*> {};

// A missing data file is reported with the system's own words, one that is
// there but cannot be used with words of its own; either ends the program,
// and never leaves a new file behind.
TEST_P(DataFileTest, UnusableDataFileSaysUhOhAndEnds) {
  const QString dbPath = drive.host(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"));
  const QString damage = QString::fromLatin1(GetParam());
  if (damage == QLatin1String("missing")) drive.withoutDatabase();
  if (damage == QLatin1String("not a database")) {
    drive.withoutDatabase().file(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"), QByteArray(4096, 'x'));
  }
  if (damage == QLatin1String("no settings row")) drive.db().sqlite().exec("DELETE FROM Params");
  if (damage == QLatin1String("no Params table")) drive.db().sqlite().exec("DROP TABLE Params");
  if (damage == QLatin1String("no bcsavers.ini")) drive.withoutBcsavers();
  const QByteArray bcsavers = QFile::encodeName(drive.host(QStringLiteral("C:\\WINDOWS\\bcsavers.ini")));
  if (damage == QLatin1String("bcsavers.ini a FIFO")) {
    drive.withoutBcsavers();
    ASSERT_EQ(::mkfifo(bcsavers.constData(), 0600), 0);
  }
  if (damage == QLatin1String("bcsavers.ini the endless device")) {
    drive.withoutBcsavers();
    ASSERT_EQ(::symlink("/dev/zero", bcsavers.constData()), 0);
  }
  const QByteArray before = damage == QLatin1String("missing") ? QByteArray() : drive.read(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"));

  // A file that is there but cannot be used says so; one the program cannot
  // find, for want of it or of its directory's name, says that.
  const bool there = QStringList{QStringLiteral("not a database"), QStringLiteral("no settings row"),
                                 QStringLiteral("no Params table")}
                         .contains(damage);
  for (const char* line : {"/s", "/c"}) {
    auto& f = platform::installFakes();
    glim::resetShared();
    glim::Main(QString::fromLatin1(line));
    ASSERT_EQ(f.messageBoxes->shown.size(), 1u) << line;
    const auto& box = f.messageBoxes->shown.front();
    EXPECT_EQ(box.text, there ? QStringLiteral("Sorry, but the Glimmerby data file can not be read.\n"
                                               "It may be damaged, or you may not be allowed to read it.")
                              : QStringLiteral("Sorry, but the Glimmerby data file can not be found.\n"
                                               "Please reinstall Glimmerby."));
    EXPECT_EQ(box.title, QStringLiteral("Uh oh!"));
    EXPECT_EQ(box.flags, platform::MB_OK + platform::MB_ICONSTOP);
    // A run's box is one of the run's windows: above every window, holding the input.
    EXPECT_EQ(f.windows->runMode(), QLatin1String(line) == QLatin1String("/s")) << line;
    EXPECT_EQ(f.beeper->count, 1);
    EXPECT_TRUE(f.programEnd->ended());
    EXPECT_EQ(f.programEnd->exitStatus(), 1);
    EXPECT_FALSE(RunStarted());
  }
  if (damage == QLatin1String("missing")) {
    EXPECT_FALSE(QFile::exists(dbPath));
  } else {
    EXPECT_EQ(drive.read(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB")), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, DataFileTest,
                         ::testing::Values("missing", "not a database", "no settings row", "no Params table",
                                           "no bcsavers.ini", "bcsavers.ini a FIFO",
                                           "bcsavers.ini the endless device"));

}  // namespace
