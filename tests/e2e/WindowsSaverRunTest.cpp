// SPDX-License-Identifier: GPL-3.0-or-later
// Runs over the owner's own Windows screen savers, through wine: the saver's
// picture covers the screen under the strip, on a bare X server, under
// openbox with its panel and on two monitors; the mouse ends the saver,
// wine's processes and the run at once; a saver that crashes or stops in an
// error box leaves the blank screen and the strip; a 16-bit saver runs too;
// the first saver on a drive has wine set its prefix up, which like the one
// glimmerby-install makes is closed to other users; without wine the
// run still covers the screen and says why once. Its own settings window
// comes up from the configuration dialog, and what it stores there, in its
// Windows directory's CONTROL.INI, Glimmerby's C:\WINDOWS, its test run
// reads.
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include "tests/e2e/ConfigDialog.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/TwoMonitors.h"
#include "tests/e2e/WindowManagerSession.h"
#include "tests/e2e/WindowsSavers.h"

namespace e2e {
namespace {

const QString kQuote = QStringLiteral("Above a Windows saver");
constexpr int kTextPixels = 1000;

ParamsEdit runOver(const QString& file) {
  return {{QStringLiteral("ComboSelect"), file}, {QStringLiteral("UsePassword"), 0},
          {QStringLiteral("TakeMessages"), 0},   {QStringLiteral("QuipType"), 0},
          {QStringLiteral("StaticText"), kQuote}, {QStringLiteral("PersonalMsg"), 0},
          {QStringLiteral("Position"), 1}};
}

// Share of the picture outside the band's rows in exactly that colour.
double shareOf(const QImage& picture, const Band& band, QRgb colour) {
  const QRect above(0, 0, picture.width(), band.top);
  const QRect below(0, band.bottom(), picture.width(), picture.height() - band.bottom());
  const double all = double(picture.width()) * (picture.height() - band.height);
  return (pixelsOf(picture, above, colour) + pixelsOf(picture, below, colour)) / all;
}

// A folder's rights, without its type.
int privacyOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// utime + stime of a process, in seconds.
double cpuSecondsOf(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
  return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Keeps the programs of the run out of the real home, wine's included.
std::function<void(QProcessEnvironment&)> homeOf(const SaverDrive& drive) {
  return [&drive](QProcessEnvironment& environment) { insertHome(environment, drive.home()); };
}

class WindowsSaverRun : public SaverRun {
 protected:
  void SetUp() override {
    const QString missing = windowsSaversMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << qPrintable(missing);
    SaverRun::SetUp();
    QString error;
    if (withPrefix()) {
      ASSERT_TRUE(giveWinePrefix(drive, &error)) << qPrintable(error);
    }
    for (const char* file : {"WINCOLOR.SCR", "WINCOL64.SCR", "WINCRASH.SCR", "WINBOX.SCR", "WINSETUP.SCR"})
      addWindowsSaver(drive, QLatin1String(file));
  }

  void TearDown() override {
    SaverRun::TearDown();
    if (!windowsSaversMissing().isEmpty()) return;
    EXPECT_TRUE(pollUntil([&] { return wineProcessesOf(drive).isEmpty(); }, 10000)) << "wine's processes outlived the run";
    for (qint64 pid : wineProcessesOf(drive)) killProcess(pid);
    removeWinePrefix(drive);
  }

  // Whether the drive has its wine prefix when the run starts.
  virtual bool withPrefix() const { return true; }

  // The screen once the strip's text has come up over the saver.
  std::optional<Band> stripUp(QImage& screen) {
    std::optional<Band> strip;
    pollUntil([&] { return (strip = stripWithText(screen = grabScreen(), kTextPixels)).has_value(); }, 40000);
    return strip;
  }

  // Moves the mouse until the run has ended, then finds wine's processes gone.
  void mouseEndsEverything(QProcess& run) {
    EXPECT_TRUE(pollUntil(
        [&] {
          nudgePointer();
          return run.state() == QProcess::NotRunning;
        },
        10000))
        << "the mouse did not end the run";
    EXPECT_TRUE(endsWithCodeZero(run, 0));
    EXPECT_TRUE(pollUntil([&] { return wineProcessesOf(drive).isEmpty(); }, 5000)) << "wine's processes outlived the run";
  }
};

// The 32-bit saver on a bare server, the 64-bit one under openbox and tint2.
class WindowsSaverScreens : public WindowsSaverRun, public testing::WithParamInterface<bool> {};

TEST_P(WindowsSaverScreens, TheSaverCoversTheScreenUnderTheStripAndTheMouseEndsItWithTheRun) {
  std::unique_ptr<WindowManagerSession> session;
  if (GetParam()) {
    session = std::make_unique<WindowManagerSession>();
    ASSERT_TRUE(session->start()) << qPrintable(session->error());
  }
  // The prefix as glimmerby-install made it, copied with its modes.
  EXPECT_EQ(privacyOf(drive.root() + QStringLiteral(".wine")), 0700) << "a saver's settings are open to others";
  drive.setParams(runOver(GetParam() ? QStringLiteral("WINCOL64.SCR") : QStringLiteral("WINCOLOR.SCR")));
  QProcess& run = startSaver({QStringLiteral("/s")}, homeOf(drive));
  QImage screen;
  std::optional<Band> strip;
  ASSERT_TRUE(pollUntil(
      [&] {
        strip = stripWithText(screen = grabScreen(), kTextPixels);
        return strip && shareOf(screen, *strip, kWindowsSaverColour) > 0.98;
      },
      40000))
      << "no strip over the Windows saver's colour";
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-windows-saver-%1.png")
                  .arg(GetParam() ? QStringLiteral("openbox") : QStringLiteral("bare")));
  EXPECT_FALSE(wineProcessesOf(drive).isEmpty());
  if (session) {
    const QRect panel = session->panel();
    EXPECT_EQ(pixelsOf(screen, panel, kWindowsSaverColour), panel.width() * panel.height()) << "the panel shows";
  }
  mouseEndsEverything(run);
}

INSTANTIATE_TEST_SUITE_P(Wine, WindowsSaverScreens, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Openbox") : std::string("BareServer");
                         });

// Wine gives the saver the first monitor as its screen; the second stays
// covered by the blank screen, with the strip across both.
TEST_F(WindowsSaverRun, OnTwoMonitorsBothStayCovered) {
  TwoMonitors monitors;
  ASSERT_TRUE(monitors.start(QSize(480, 360))) << qPrintable(monitors.error());
  drive.setParams(runOver(QStringLiteral("WINCOLOR.SCR")));
  QProcess& run = startSaver({QStringLiteral("/s")}, homeOf(drive));
  QImage first;
  std::optional<Band> strip;
  ASSERT_TRUE(pollUntil(
      [&] {
        strip = stripWithText(first = monitors.grabMonitor(0), kTextPixels);
        return strip && shareOf(first, *strip, kWindowsSaverColour) > 0.98;
      },
      40000))
      << "no strip over the Windows saver's colour on the first monitor";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-windows-saver-two-monitors.png"));
  const QImage second = monitors.grabMonitor(1);
  const std::optional<QRgb> around = colourAround(second, *strip);
  EXPECT_TRUE(around && (isBlankScreenColour(*around) || *around == kWindowsSaverColour))
      << "the second monitor is not covered";
  const QList<Band> bands = blackBands(second);
  EXPECT_TRUE(std::any_of(bands.begin(), bands.end(), [&](const Band& band) { return qAbs(band.top - strip->top) <= 1; }))
      << "the strip does not run across the second monitor";
  mouseEndsEverything(run);
}

TEST_F(WindowsSaverRun, ASaverThatCrashesLeavesTheBlankScreenAndTheStrip) {
  drive.setParams(runOver(QStringLiteral("WINCRASH.SCR")));
  QProcess& run = startSaver({QStringLiteral("/s")}, homeOf(drive));
  QImage screen;
  const std::optional<Band> strip = stripUp(screen);
  ASSERT_TRUE(strip) << "no strip came up";
  ASSERT_TRUE(pollUntil([&] { return processesMatching(QStringLiteral("WINCRASH.SCR")).isEmpty(); }, 15000))
      << "the crashing saver is still there";
  screen = grabScreen();
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-windows-saver-crash.png"));
  const std::optional<QRgb> around = colourAround(screen, *strip);
  ASSERT_TRUE(around) << "something else shows around the strip";
  EXPECT_TRUE(isBlankScreenColour(*around));
  EXPECT_TRUE(stripWithText(screen, kTextPixels)) << "the strip went";
  EXPECT_EQ(run.state(), QProcess::Running);
  mouseEndsEverything(run);
}

// The first Windows saver on a drive without its prefix: the run covers the
// screen while wine sets the prefix up, and the saver then shows.
class WindowsSaverFirstUse : public WindowsSaverRun {
 protected:
  bool withPrefix() const override { return false; }
};

TEST_F(WindowsSaverFirstUse, TheFirstStartMakesThePrefixAndTheSaverShows) {
  drive.setParams(runOver(QStringLiteral("WINCOLOR.SCR")));
  QProcess& run = startSaver({QStringLiteral("/s")}, homeOf(drive));
  QImage screen;
  std::optional<Band> strip;
  ASSERT_TRUE(pollUntil(
      [&] {
        strip = stripWithText(screen = grabScreen(), kTextPixels);
        return strip && shareOf(screen, *strip, kWindowsSaverColour) > 0.98;
      },
      90000))
      << "the saver did not show once wine had set up its prefix";
  EXPECT_TRUE(QFileInfo(drive.root() + QStringLiteral(".wine/dosdevices/c:")).isSymLink());
  EXPECT_EQ(privacyOf(drive.root() + QStringLiteral(".wine")), 0700) << "a saver's settings are open to others";
  mouseEndsEverything(run);
  EXPECT_TRUE(pollUntil([&] { return QFile::exists(drive.root() + QStringLiteral(".wine/system.reg")); }, 10000))
      << "the prefix was not kept";
}

// A saver that stops in an error box as it starts: the box comes up between
// the blank screen and the strip, and goes with the run.
TEST_F(WindowsSaverRun, ASaverThatShowsAnErrorBoxLeavesTheBlankScreenAndTheStripAbove) {
  drive.setParams(runOver(QStringLiteral("WINBOX.SCR")));
  QProcess& run = startSaver({QStringLiteral("/s")}, homeOf(drive));
  QStringList box;
  ASSERT_TRUE(pollUntil([&] { return !(box = windowsNamed(QStringLiteral("Broken Saver"))).isEmpty(); }, 40000))
      << "the saver's error box did not come up";
  QImage screen;
  const std::optional<Band> strip = stripUp(screen);
  ASSERT_TRUE(strip) << "no strip came up";
  const std::optional<QRect> place = geometryOf(box.first());
  ASSERT_TRUE(place);
  ASSERT_TRUE(strip->top < place->bottom() && strip->bottom() > place->top()) << "the box is not behind the strip";
  screen = grabScreen();
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-windows-saver-error-box.png"));
  const std::optional<QRgb> blank = colourAround(screen.copy(0, 0, screen.width(), place->top()), Band{});
  EXPECT_TRUE(blank && isBlankScreenColour(*blank)) << "no blank screen above the box";
  // Where the strip crosses the box it stays black but for its text.
  const QRect crossing(place->left(), strip->top + 1, place->width(), strip->height - 2);
  EXPECT_LT(litPixels(screen, crossing), crossing.width() * crossing.height() / 3) << "the box stands above the strip";
  mouseEndsEverything(run);
}

// Wine runs 16-bit code on this machine's kernel, so a 16-bit saver runs as
// the others do: its code keeps winevdm busy under the strip until the
// mouse ends it with the run.
TEST_F(WindowsSaverRun, ASixteenBitSaverRunsUnderTheStripAndGoesWithTheRun) {
  QFile module(drive.root() + QStringLiteral("/WINDOWS/SIXTEEN.SCR"));
  ASSERT_TRUE(module.open(QIODevice::WriteOnly));
  module.write(sixteenBitSaver());
  module.close();
  drive.setParams(runOver(QStringLiteral("SIXTEEN.SCR")));
  QProcess& run = startSaver({QStringLiteral("/s")}, homeOf(drive));
  QImage screen;
  ASSERT_TRUE(stripUp(screen)) << "no strip came up";
  QList<qint64> vdm;
  ASSERT_TRUE(pollUntil([&] { return !(vdm = processesMatching(QStringLiteral("winevdm.exe"))).isEmpty(); }, 20000))
      << "wine started no 16-bit machine";
  const double before = cpuSecondsOf(vdm.first());
  QThread::sleep(2);
  EXPECT_GT(cpuSecondsOf(vdm.first()) - before, 1.0) << "the saver's 16-bit code does not run";
  mouseEndsEverything(run);
}

TEST_F(WindowsSaverRun, WithoutWineTheRunCoversTheScreenAndSaysWhyOnce) {
  drive.setParams(runOver(QStringLiteral("WINCOLOR.SCR")));
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("GLIMMERBY_ROOT"), drive.root());
  environment.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
  insertHome(environment, drive.home());
  run.setProcessEnvironment(environment);
  run.start(binary(QStringLiteral("glimmerby")), {QStringLiteral("/s")});
  ASSERT_TRUE(run.waitForStarted());
  QImage screen;
  const std::optional<Band> strip = stripUp(screen);
  EXPECT_TRUE(strip) << "no strip came up";
  const std::optional<QRgb> around = strip ? colourAround(screen, *strip) : std::nullopt;
  EXPECT_TRUE(around && isBlankScreenColour(*around)) << "no blank screen around the strip";
  EXPECT_TRUE(pollUntil(
      [&] {
        nudgePointer();
        return run.state() == QProcess::NotRunning;
      },
      10000));
  run.waitForFinished(5000);
  const QStringList said = QString::fromUtf8(run.readAllStandardError()).split(QLatin1Char('\n'));
  EXPECT_EQ(said.filter(QStringLiteral("needs wine")).size(), 1) << qPrintable(said.join(QLatin1Char('\n')));
  EXPECT_TRUE(said.filter(QStringLiteral("needs wine")).value(0).contains(QStringLiteral("C:\\WINDOWS\\WINCOLOR.SCR")));
}

// "Configure Screensaver" opens the saver's own settings box; its answer,
// stored in CONTROL.INI, colours its test run from the dialog.
class WindowsSaverConfig : public ConfigDialogRun {
 protected:
  void SetUp() override {
    const QString missing = windowsSaversMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << qPrintable(missing);
    ConfigDialogRun::SetUp();
    QString error;
    ASSERT_TRUE(giveWinePrefix(drive, &error)) << qPrintable(error);
    addWindowsSaver(drive, QStringLiteral("WINSETUP.SCR"));
  }

  void TearDown() override {
    ConfigDialogRun::TearDown();
    if (!windowsSaversMissing().isEmpty()) return;
    EXPECT_TRUE(pollUntil([&] { return wineProcessesOf(drive).isEmpty(); }, 10000)) << "wine's processes outlived the run";
    for (qint64 pid : wineProcessesOf(drive)) killProcess(pid);
    removeWinePrefix(drive);
  }
};

TEST_P(WindowsSaverConfig, ItsSettingsGoToControlIniInGlimmerbysWindowsDirectoryAndItsTestRunUsesThem) {
  drive.setParams(runOver(QStringLiteral("WINSETUP.SCR")));
  QProcess& config = startSaver({QStringLiteral("/c")}, homeOf(drive));
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  ASSERT_TRUE(clickAt(dialog.at(120 + 240 + 1087, 120 + 720 + 187)));  // "Configure &Screensaver"
  QStringList setup;
  ASSERT_TRUE(pollUntil([&] { return !(setup = windowsNamed(QStringLiteral("Settings Saver Setup"))).isEmpty(); }, 40000))
      << "the saver's settings box did not come up";
  grabScreen().save(shot("windows-saver-setup"));
  ASSERT_TRUE(pressReturnIn(setup.first()));  // "Yes": the second colour
  // CONTROL.INI, named without a directory, lies in the saver's Windows
  // directory: Glimmerby's C:\WINDOWS.
  const QString stored = drive.root() + QStringLiteral("/WINDOWS/CONTROL.INI");
  ASSERT_TRUE(pollUntil([&] { return QFile::exists(stored); }, 10000)) << "nothing stored in C:\\WINDOWS";

  ASSERT_TRUE(pollUntil([&] { return wineProcessesOf(drive).isEmpty(); }, 15000)) << "the settings box's wine stayed";
  ASSERT_TRUE(clickAt(dialog.at(5040 + 607, 3600 + 200)));  // "Test"
  QImage screen;
  std::optional<Band> strip;
  ASSERT_TRUE(pollUntil(
      [&] {
        strip = stripWithText(screen = grabScreen(), kTextPixels);
        return strip && shareOf(screen, *strip, kWindowsSaverSecondColour) > 0.98;
      },
      40000))
      << "the test run is not in the stored colour";
  screen.save(shot("windows-saver-test-run"));
  ASSERT_TRUE(pollUntil(
      [&] {
        nudgePointer();
        return wineProcessesOf(drive).isEmpty() && dialogOf(config.processId(), 100).has_value();
      },
      15000))
      << "the mouse did not end the saver and bring the dialog back";
  config.kill();
}

INSTANTIATE_TEST_SUITE_P(Wine, WindowsSaverConfig, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Openbox") : std::string("BareServer");
                         });

}  // namespace
}  // namespace e2e
