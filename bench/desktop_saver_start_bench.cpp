// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop saver's module, as the banner starts it: from the module's start
// ("C:\WINDOWS\POPSQUAR.SCR /s", a script that hands over to glimmerby-hack)
// to the saver's window mapped on the screen, the goal being under 200 ms;
// and the CPU that the host itself takes while the saver draws, which should
// be none beside the saver's own.
//
// Self-contained: starts a private Xvfb and lays out a drive with the
// machine's desktop savers (xscreensaver-data must be installed).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XServer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const QString kSaverProgram = QStringLiteral("/usr/libexec/xscreensaver/popsquares");
constexpr auto kTimeout = std::chrono::seconds(10);
constexpr auto kCpuWindow = std::chrono::seconds(5);

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A drive laid out by the real installer, with a module for each desktop saver.
class SaverDrive {
 public:
  SaverDrive() {
    QProcess install;
    // The installation also writes the user's session files: a home of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/.config"));
    install.setProcessEnvironment(environment);
    install.start(QStringLiteral(GLIM_BIN_DIR "/glimmerby-install"), {QStringLiteral("--root"), dir_.path()});
    if (!install.waitForFinished(60000) || install.exitCode() != 0) throw std::runtime_error("glimmerby-install failed");
    const QDir windows(dir_.filePath(QStringLiteral("WINDOWS")));
    for (const QString& file : windows.entryList({QStringLiteral("*.SCR")}, QDir::Files)) {
      QFile script(windows.filePath(file));
      if (script.open(QIODevice::ReadOnly) && script.readAll().contains(("--saver-program=" + kSaverProgram).toUtf8()))
        module_ = windows.filePath(file).toStdString();
    }
    if (module_.empty()) throw std::runtime_error("no module for popsquares: is xscreensaver-data installed?");
  }
  const std::string& module() const { return module_; }

 private:
  QTemporaryDir dir_;
  QTemporaryDir home_;
  std::string module_;
};

// The X connection that watches windows being mapped on the root window.
class MapWatch {
 public:
  explicit MapWatch(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to Xvfb on " + display);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  ~MapWatch() { xcb_disconnect(connection_); }

  // Waits for the next MapNotify of a top-level window; false after the timeout.
  bool waitForMap(Clock::time_point deadline) { return waitFor(XCB_MAP_NOTIFY, deadline); }
  bool waitForDestroy(Clock::time_point deadline) { return waitFor(XCB_DESTROY_NOTIFY, deadline); }

 private:
  bool waitFor(int type, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool wanted = (event->response_type & 0x7f) == type;
        std::free(event);
        if (wanted) return true;
      }
      if (xcb_connection_has_error(connection_)) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  xcb_connection_t* connection_;
};

// The X server and the drive, made once for all the benchmarks.
struct Setting {
  Setting() {
    if (!xvfb.start(1280, 800)) throw std::runtime_error("no Xvfb: " + xvfb.error().toStdString());
    display = xvfb.display().toStdString();
  }
  e2e::XvfbServer xvfb;
  std::string display;
  SaverDrive drive;
};

Setting& setting() {
  static Setting once;
  return once;
}

pid_t startModule(const Setting& where) {
  const std::string display = "DISPLAY=" + where.display;
  std::vector<char*> environment;
  for (char** variable = environ; *variable; ++variable) {
    if (std::string(*variable).rfind("DISPLAY=", 0) != 0) environment.push_back(*variable);
  }
  environment.push_back(const_cast<char*>(display.c_str()));
  environment.push_back(nullptr);
  char slashS[] = "/s";
  char* arguments[] = {const_cast<char*>(where.drive.module().c_str()), slashS, nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, arguments[0], nullptr, nullptr, arguments, environment.data()) != 0)
    throw std::runtime_error("cannot start the module");
  return pid;
}

std::optional<pid_t> firstChild(pid_t pid) {
  QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
  if (!children.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray first = children.readAll().trimmed().split(' ').first();
  if (first.isEmpty()) return std::nullopt;
  return static_cast<pid_t>(first.toLong());
}

bool exists(pid_t pid) { return QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }

// Ends the host and waits until its window and its saver's program are gone.
void endModule(pid_t host, std::optional<pid_t> program, MapWatch& watch) {
  ::kill(host, SIGTERM);
  ::waitpid(host, nullptr, 0);
  watch.waitForDestroy(Clock::now() + kTimeout);
  const Clock::time_point deadline = Clock::now() + kTimeout;
  while (program && exists(*program) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// utime + stime of a process, in seconds.
double cpuSeconds(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
  return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

void BM_DesktopSaverModuleToWindowMapped(benchmark::State& state) {
  Setting& where = setting();
  double toProgram = 0;
  for (auto _ : state) {
    MapWatch watch(where.display);
    const Clock::time_point start = Clock::now();
    const pid_t host = startModule(where);
    if (!watch.waitForMap(start + kTimeout)) {
      state.SkipWithError("no window was mapped");
      break;
    }
    state.SetIterationTime(secondsSince(start));
    std::optional<pid_t> program;
    while (!(program = firstChild(host)) && Clock::now() < start + kTimeout) std::this_thread::yield();
    toProgram += secondsSince(start);
    endModule(host, program, watch);
  }
  state.counters["to_saver_program_ms"] =
      benchmark::Counter(1000 * toProgram, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DesktopSaverModuleToWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The host's own share of one core while the saver draws, beside the saver's.
void BM_HostCpuWhileTheSaverDraws(benchmark::State& state) {
  Setting& where = setting();
  for (auto _ : state) {
    MapWatch watch(where.display);
    const pid_t host = startModule(where);
    watch.waitForMap(Clock::now() + kTimeout);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::optional<pid_t> program = firstChild(host);
    const double hostBefore = cpuSeconds(host);
    const double programBefore = program ? cpuSeconds(*program) : 0;
    std::this_thread::sleep_for(kCpuWindow);
    const double window = std::chrono::duration<double>(kCpuWindow).count();
    state.counters["host_cpu_percent"] = 100 * (cpuSeconds(host) - hostBefore) / window;
    state.counters["saver_cpu_percent"] = program ? 100 * (cpuSeconds(*program) - programBefore) / window : -1;
    endModule(host, program, watch);
  }
}
BENCHMARK(BM_HostCpuWhileTheSaverDraws)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
