// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows screen saver through wine, as the banner starts it: from the
// program start ("C:\WINDOWS\WINCOLOR.SCR /s") to its first frame on the
// screen, with Glimmerby's wine prefix made beforehand (the time that making
// it took is reported too); and the CPU that a run's strip takes over that
// saver, against the saver's own with and without the strip, with the X
// server's in both.
//
// Self-contained: starts a private Xvfb and lays out a drive with the test
// saver on it, which has glimmerby-install make the prefix.
#include <benchmark/benchmark.h>
#include <SQLiteCpp/Database.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/system/Drive.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/Wine.h"
#include "tests/e2e/Framebuffer.h"
#include "tests/e2e/XServer.h"

namespace {

using Clock = std::chrono::steady_clock;

const QRgb kSaverColour = qRgb(0x20, 0xC0, 0x60);
constexpr auto kTimeout = std::chrono::seconds(30);
constexpr auto kCpuWindow = std::chrono::seconds(5);
constexpr auto kStripUp = std::chrono::seconds(10);

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Setting {
  Setting() {
    if (!xvfb.start(1280, 800)) throw std::runtime_error("no Xvfb: " + xvfb.error().toStdString());
    qputenv("DISPLAY", xvfb.display().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QDir().mkpath(drive.filePath(QStringLiteral("WINDOWS")));
    QFile::copy(QStringLiteral(GLIM_WINSAVER_DIR "/WINCOLOR.SCR"), drive.filePath(QStringLiteral("WINDOWS/WINCOLOR.SCR")));
    const Clock::time_point start = Clock::now();
    QProcess install;
    install.start(QStringLiteral(GLIM_BIN_DIR "/glimmerby-install"), {QStringLiteral("--root"), drive.path()});
    if (!install.waitForFinished(180000) || install.exitCode() != 0) throw std::runtime_error("glimmerby-install failed");
    prefixSeconds = secondsSince(start);
    platform::setDriveRoot(drive.path());
    if (!QFile::exists(platform::winePrefixFor(drive.path()) + QStringLiteral("/system.reg")))
      throw std::runtime_error("no wine prefix: is wine installed?");
  }
  ~Setting() { QDir(platform::winePrefixFor(drive.path())).removeRecursively(); }

  bool saverShown() const {
    const QImage screen = e2e::readXwd(xvfb.framebuffer());
    return !screen.isNull() && screen.pixel(screen.width() / 4, screen.height() / 4) == kSaverColour &&
           screen.pixel(3 * screen.width() / 4, 3 * screen.height() / 4) == kSaverColour;
  }

  e2e::XvfbServer xvfb;
  QTemporaryDir drive;
  QTemporaryDir home;
  double prefixSeconds = 0;
};

Setting& setting() {
  static Setting once;
  return once;
}

// The processes that wine runs in the drive's prefix, wineserver included.
QList<qint64> wineProcesses() {
  const QByteArray wanted = "WINEPREFIX=" + QFile::encodeName(platform::winePrefixFor(platform::driveRoot()));
  QList<qint64> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (number && environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(wanted)) found.append(pid);
  }
  return found;
}

// utime + stime of a process, in seconds.
double cpuSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
  return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The private X server, which draws what the strip and the saver ask for.
qint64 xServer() {
  const QByteArray display = qgetenv("DISPLAY");
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
    if (!command.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> words = command.readAll().split('\0');
    if (words.value(0).endsWith("Xvfb") && words.value(1) == display) return entry.toLongLong();
  }
  return 0;
}

double wineCpuSeconds() {
  double sum = 0;
  for (qint64 pid : wineProcesses()) sum += cpuSeconds(pid);
  return sum;
}

void waitUntilWineIsGone() {
  const Clock::time_point deadline = Clock::now() + kTimeout;
  while (!wineProcesses().isEmpty() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

bool waitForSaver(const Setting& where) {
  const Clock::time_point deadline = Clock::now() + kTimeout;
  while (!where.saverShown()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void BM_WindowsSaverStartToFirstFrame(benchmark::State& state) {
  Setting& where = setting();
  const std::unique_ptr<platform::ProgramStarter> starter = platform::makeHostProgramStarter(platform::makeHostWineRunner());
  for (auto _ : state) {
    waitUntilWineIsGone();
    const Clock::time_point start = Clock::now();
    if (starter->winExec(QStringLiteral("C:\\WINDOWS\\WINCOLOR.SCR /s"), 1) < 32 || !waitForSaver(where)) {
      state.SkipWithError("the saver did not show");
      break;
    }
    state.SetIterationTime(secondsSince(start));
    starter->endStarted();
  }
  waitUntilWineIsGone();
  state.counters["prefix_made_by_install_s"] = where.prefixSeconds;
}
BENCHMARK(BM_WindowsSaverStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The saver alone, then under a run of Glimmerby with its strip: the share of
// one core that the saver's wine processes and the run each take.
void BM_StripCpuOverAWindowsSaver(benchmark::State& state) {
  Setting& where = setting();
  {
    SQLite::Database db(where.drive.filePath(QStringLiteral("GLIMMER/GLIMRBY.MDB")).toStdString(), SQLite::OPEN_READWRITE);
    db.exec("UPDATE Params SET ComboSelect = 'WINCOLOR.SCR', UsePassword = 0, TakeMessages = 0, QuipType = 0, "
            "StaticText = 'Over a Windows saver', PersonalMsg = 0, Position = 1");
  }
  const double window = std::chrono::duration<double>(kCpuWindow).count();
  for (auto _ : state) {
    const std::unique_ptr<platform::ProgramStarter> starter =
        platform::makeHostProgramStarter(platform::makeHostWineRunner());
    waitUntilWineIsGone();
    starter->winExec(QStringLiteral("C:\\WINDOWS\\WINCOLOR.SCR /s"), 1);
    waitForSaver(where);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const qint64 server = xServer();
    double before = wineCpuSeconds();
    double serverBefore = cpuSeconds(server);
    std::this_thread::sleep_for(kCpuWindow);
    state.counters["saver_alone_cpu_percent"] = 100 * (wineCpuSeconds() - before) / window;
    state.counters["x_server_saver_alone_cpu_percent"] = 100 * (cpuSeconds(server) - serverBefore) / window;
    starter->endStarted();
    waitUntilWineIsGone();

    QProcess run;
    run.start(QStringLiteral(GLIM_BIN_DIR "/glimmerby"), {QStringLiteral("/s")});
    run.waitForStarted();
    std::this_thread::sleep_for(kStripUp);
    before = wineCpuSeconds();
    serverBefore = cpuSeconds(server);
    const double runBefore = cpuSeconds(run.processId());
    std::this_thread::sleep_for(kCpuWindow);
    state.counters["x_server_under_strip_cpu_percent"] = 100 * (cpuSeconds(server) - serverBefore) / window;
    state.counters["saver_under_strip_cpu_percent"] = 100 * (wineCpuSeconds() - before) / window;
    state.counters["strip_cpu_percent"] = 100 * (cpuSeconds(run.processId()) - runBefore) / window;
    run.terminate();
    run.waitForFinished(10000);
    waitUntilWineIsGone();
  }
}
BENCHMARK(BM_StripCpuOverAWindowsSaver)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
