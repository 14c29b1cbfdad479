// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package as a user gets it: installed with dpkg, glimmerby-install
// and glimmerby /s run from /usr/bin with a fresh HOME, and removed again. It
// changes the machine while it runs, so it needs root and runs as the ctest
// test package_install, after package_build has made the package; it skips
// otherwise, and leaves a glimmerby package that was installed before alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverDrive.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"

namespace e2e {
namespace {

constexpr int kCommandTimeoutMs = 120000;
constexpr int kLockWaitMs = 120000;
const QString kHost = QStringLiteral("/usr/lib/glimmerby/glimmerby-hack");
const QString kSaverName = QStringLiteral("Pop Squares");

struct Outcome {
  bool ok = false;
  QString output;
};

Outcome runCommand(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  Outcome outcome;
  if (!process.waitForFinished(kCommandTimeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  outcome.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  outcome.output = QString::fromLocal8Bit(process.readAll());
  return outcome;
}

// dpkg, waiting while another program holds its lock.
Outcome dpkg(const QStringList& arguments) {
  Outcome outcome;
  pollUntil(
      [&] {
        outcome = runCommand(QStringLiteral("dpkg"), arguments);
        return outcome.ok || !outcome.output.contains(QLatin1String("lock"));
      },
      kLockWaitMs, 2000);
  return outcome;
}

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool packageInstalled() {
  return runCommand(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"),
                                                   QStringLiteral("glimmerby")})
      .output.contains(QLatin1String("install ok installed"));
}

QString fieldOfPackage(const QString& field) {
  return runCommand(QStringLiteral("dpkg-query"),
                    {QStringLiteral("-W"), QStringLiteral("-f=${%1}").arg(field), QStringLiteral("glimmerby")})
      .output;
}

QString builtPackage() {
  const QDir dir(QStringLiteral(GLIM_PACKAGE_DIR));
  const QStringList debs = dir.entryList({QStringLiteral("glimmerby_*.deb")}, QDir::Files, QDir::Time);
  return debs.isEmpty() ? QString() : dir.filePath(debs.first());
}

class PackageRun : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the package is installed into the machine with dpkg";
    if (packageInstalled()) GTEST_SKIP() << "a glimmerby package is installed already; it is left alone";
    const QString deb = builtPackage();
    ASSERT_FALSE(deb.isEmpty()) << "no package in " << GLIM_PACKAGE_DIR << ": run the test package_build first";
    const Outcome installed = dpkg({QStringLiteral("-i"), deb});
    installed_ = packageInstalled();
    ASSERT_TRUE(installed.ok && installed_) << qPrintable(installed.output);
  }

  void TearDown() override {
    saver_.kill();
    saver_.waitForFinished();
    for (qint64 pid : processesMatching(home_.path() + QLatin1Char('/'))) killProcess(pid);
    if (!installed_) return;
    const Outcome removed = dpkg({QStringLiteral("--purge"), QStringLiteral("glimmerby")});
    EXPECT_TRUE(removed.ok) << qPrintable(removed.output);
    EXPECT_FALSE(packageInstalled());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/usr/bin/glimmerby")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/usr/lib/glimmerby")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/xdg/autostart/glimmerby-idle.desktop")));
  }

  // A user's session: a fresh HOME and nothing that points elsewhere.
  QProcessEnvironment user() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GLIMMERBY_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home_.path());
    return environment;
  }
  QString drive(const QString& path) const {
    return home_.path() + QStringLiteral("/.local/share/glimmerby/drive_c/") + path;
  }

  QTemporaryDir home_;
  QProcess saver_;
  bool installed_ = false;
};

TEST_F(PackageRun, AFreshHomeIsLaidOutAndTheSaverRunsFromUsrBin) {
  const Outcome installation = runCommand(QStringLiteral("/usr/bin/glimmerby-install"), {}, user());
  ASSERT_TRUE(installation.ok) << qPrintable(installation.output);
  EXPECT_TRUE(QFileInfo(drive(QStringLiteral("GLIMMER/GLIMRBY.MDB"))).isFile());
  EXPECT_EQ(contentOf(drive(QStringLiteral("WINDOWS/GLIMRBY.SCR"))), contentOf(QStringLiteral("/usr/bin/glimmerby")));
  EXPECT_EQ(contentOf(drive(QStringLiteral("WINDOWS/STARS.SCR"))),
            contentOf(QStringLiteral("/usr/lib/glimmerby/starfield")));
  EXPECT_EQ(contentOf(drive(QStringLiteral("GLIMMER/INCLUDE.EXE"))),
            contentOf(QStringLiteral("/usr/lib/glimmerby/glimmerby-select")));
  EXPECT_EQ(contentOf(drive(QStringLiteral("GLIMMER/GLIMRBY.HLP"))),
            contentOf(QStringLiteral("/usr/share/glimmerby/GLIMRBY.HLP")));
  const QString module = moduleDescribedAs(drive(QStringLiteral("WINDOWS")), kSaverName);
  ASSERT_FALSE(module.isEmpty()) << "no module for " << qPrintable(kSaverName);
  EXPECT_TRUE(contentOf(drive(QStringLiteral("WINDOWS/") + module)).contains(("exec '" + kHost + "' ").toUtf8()));
  // The user's sessions start the packaged idle watcher on that drive.
  EXPECT_TRUE(contentOf(home_.path() + QStringLiteral("/.config/systemd/user/glimmerby-idle.service"))
                  .contains("\nExecStart=/usr/bin/glimmerby-idle --root " +
                            QFile::encodeName(drive(QString()).chopped(1)) + "\n"));
  const QByteArray packagedUnit = contentOf(QStringLiteral("/usr/lib/systemd/user/glimmerby-idle.service"));
  EXPECT_TRUE(packagedUnit.contains("\nConditionFileIsExecutable=/usr/bin/glimmerby-idle\n")) << packagedUnit.data();
  // Every user's session starts the watcher, systemd's too, until the user's
  // own entry of the same name takes its place.
  const QByteArray packagedEntry = contentOf(QStringLiteral("/etc/xdg/autostart/glimmerby-idle.desktop"));
  EXPECT_TRUE(packagedEntry.contains("\nExec=/usr/bin/glimmerby-idle\n")) << packagedEntry.data();
  EXPECT_FALSE(packagedEntry.contains("X-systemd-skip")) << packagedEntry.data();
  // The font that stands in for "MS Sans Serif" comes with it.
  EXPECT_TRUE(fieldOfPackage(QStringLiteral("Depends")).contains(QStringLiteral("fonts-liberation2")));
  EXPECT_TRUE(fieldOfPackage(QStringLiteral("Suggests")).split(QStringLiteral(", ")).contains(QStringLiteral("xscreensaver")));

  setParamsOf(drive(QStringLiteral("GLIMMER/GLIMRBY.MDB")),
              {{QStringLiteral("ComboSelect"), module}, {QStringLiteral("UsePassword"), 0},
               {QStringLiteral("TakeMessages"), 0}, {QStringLiteral("QuipType"), 0},
               {QStringLiteral("StaticText"), QStringLiteral("Installed from the package")},
               {QStringLiteral("Position"), 0}});
  saver_.setProcessEnvironment(user());
  saver_.setProcessChannelMode(QProcess::ForwardedChannels);
  saver_.start(QStringLiteral("/usr/bin/glimmerby"), {QStringLiteral("/s")});
  ASSERT_TRUE(saver_.waitForStarted());
  EXPECT_TRUE(pollUntil(
      [&] {
        for (qint64 pid : processesMatching(drive(QStringLiteral("WINDOWS/")) + module)) {
          const QStringList command = commandLineOf(pid);
          if (!command.isEmpty() && command.first() == kHost && !childrenOf(pid).isEmpty()) return true;
        }
        return false;
      },
      15000))
      << "the packaged host did not start the desktop saver";
  QImage screen;
  EXPECT_TRUE(pollUntil([&] { return stripWithText(screen = grabScreen(), 500).has_value(); }, 15000))
      << "no strip came up over the desktop saver";
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-package.png"));
  EXPECT_EQ(saver_.state(), QProcess::Running);
}

}  // namespace
}  // namespace e2e
