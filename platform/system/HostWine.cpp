// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

#include "platform/system/Drive.h"
#include "platform/system/System.h"
#include "platform/system/Wine.h"

namespace platform {

namespace {

constexpr int kPrefixSetupMs = 180000;
const QString kWinePackages = QStringLiteral("wine, wine64 and wine32:i386 (the i386 architecture)");
constexpr int kPrefixSettleMs = 60000;

QString wineProgram() { return QStandardPaths::findExecutable(QStringLiteral("wine")); }

QString prefix() { return winePrefixFor(driveRoot()); }

QProcessEnvironment wineEnvironment() {
  QProcessEnvironment environment = programEnvironment();
  environment.insert(QStringLiteral("WINEPREFIX"), prefix());
  if (!environment.contains(QStringLiteral("WINEDEBUG"))) environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
  // Wine's .NET and browser engines are not offered for download (a box
  // that would wait in the prefix's set-up), and a crash starts no debugger:
  // a crashing saver just ends.
  environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml=;winedbg.exe=d"));
  return environment;
}

// A symbolic link that points at target, made afresh when it points
// elsewhere (the drive was moved).
bool linkTo(const QString& link, const QString& target) {
  if (QFileInfo(link).symLinkTarget() == QFileInfo(target).absoluteFilePath()) return true;
  QFile::remove(link);
  return QFile::link(target, link);
}

// Wine finds its Windows directory in any letter case, except where it sets
// up 32-bit programs' view of system32: that looks for "windows" exactly, so
// the drive's WINDOWS gets that name too.
bool nameWindowsDirectory() {
  const QString lower = driveRoot() + QStringLiteral("/windows");
  if (QFileInfo::exists(lower) || QFileInfo(lower).isSymLink()) return true;
  const std::optional<QString> windows = toHostPath(kWindowsDir);
  if (!windows || !QFileInfo(*windows).isDir()) return true;
  return QFile::link(QFileInfo(*windows).fileName(), lower);
}

// A Windows saver keeps its settings in the prefix's registry: like the
// drive, it is its owner's alone. Its folder is made 0700, which keeps
// everyone else out of all of it whatever modes wine gives its files.
bool makePrivateFolder(const QString& path) {
  if (QFileInfo(path).isDir()) return true;
  return QDir().mkpath(QFileInfo(path).absolutePath()) &&
         QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Wine lays a prefix out on first use unless its devices are there; these
// make its drive C: the drive, and Z: the host's root as wine's own do.
bool layOutPrefix() {
  const QString devices = prefix() + QStringLiteral("/dosdevices");
  if (!makePrivateFolder(prefix()) || !QDir().mkpath(devices) || !nameWindowsDirectory()) return false;
  return linkTo(devices + QStringLiteral("/c:"), QFileInfo(driveRoot()).absoluteFilePath()) &&
         (QFileInfo(devices + QStringLiteral("/z:")).isSymLink() || QFile::link(QStringLiteral("/"), devices + QStringLiteral("/z:")));
}

bool prefixMade() { return QFileInfo::exists(prefix() + QStringLiteral("/system.reg")); }

bool runWine(const QString& program, const QStringList& arguments, int timeoutMs) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessEnvironment(wineEnvironment());
  // Wine's own notes while it sets a prefix up are no news to the user.
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(1000);
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class HostWineRunner : public WineRunner {
 public:
  bool available() override { return !wineProgram().isEmpty(); }

  int start(const HostCommand& command, qint64* pid) override {
    const QString wine = wineProgram();
    if (wine.isEmpty()) {
      sayWineMissing(command.program);
      return kNoAssociation;
    }
    if (!layOutPrefix()) return kOutOfResources;
    QProcess process;
    process.setProgram(wine);
    process.setArguments(QStringList{command.program} + command.arguments);
    process.setWorkingDirectory(command.workingDir);
    process.setProcessEnvironment(wineEnvironment());
    if (!process.startDetached(pid)) return kOutOfResources;
    started_ = true;
    return kStarted;
  }

  void endAll() override {
    if (!started_) return;
    started_ = false;
    const QString server = QStandardPaths::findExecutable(QStringLiteral("wineserver"));
    if (server.isEmpty()) return;
    QProcess process;
    process.setProgram(server);
    process.setArguments({QStringLiteral("-k")});
    process.setProcessEnvironment(wineEnvironment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
  }

 private:
  // Once a process: every resume starts the saver afresh.
  void sayWineMissing(const QString& hostPath) {
    if (missingSaid_) return;
    missingSaid_ = true;
    const QString module = toWindowsPath(hostPath).value_or(hostPath);
    std::fprintf(stderr, "glimmerby: %s is a Windows screen saver and needs wine, which is not installed (packages %s)\n",
                 qPrintable(module), qPrintable(kWinePackages));
  }

  bool started_ = false;
  bool missingSaid_ = false;
};

}  // namespace

std::unique_ptr<WineRunner> makeHostWineRunner() { return std::make_unique<HostWineRunner>(); }

QString winePrefixFor(const QString& driveRoot) {
  return QDir::cleanPath(QFileInfo(driveRoot).absoluteFilePath()) + QStringLiteral(".wine");
}

PrefixMade makeWinePrefix() {
  const QString wine = wineProgram();
  if (wine.isEmpty()) return PrefixMade::NoWine;
  if (prefixMade()) return PrefixMade::Already;
  if (!layOutPrefix()) return PrefixMade::Failed;
  const bool booted = runWine(wine, {QStringLiteral("wineboot"), QStringLiteral("--init")}, kPrefixSetupMs);
  const QString server = QStandardPaths::findExecutable(QStringLiteral("wineserver"));
  if (!server.isEmpty() && !runWine(server, {QStringLiteral("-w")}, kPrefixSettleMs)) runWine(server, {QStringLiteral("-k")}, kPrefixSettleMs);
  return booted && prefixMade() ? PrefixMade::Now : PrefixMade::Failed;
}

QString wineMissingText() {
  return QStringLiteral("Windows screen savers need wine.\nInstall the packages %1 to run them.").arg(kWinePackages);
}

}  // namespace platform
