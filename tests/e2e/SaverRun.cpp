// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/SaverRun.h"

#include <QFile>
#include <QProcessEnvironment>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/ScreenCheck.h"

namespace e2e {

namespace {

constexpr int kKillTimeoutMs = 5000;

}  // namespace

void SaverRun::SetUp() { ASSERT_TRUE(drive.install()) << qPrintable(drive.error()); }

void SaverRun::TearDown() {
  for (const auto& process : processes_) {
    if (process->state() == QProcess::NotRunning) continue;
    process->kill();
    process->waitForFinished(kKillTimeoutMs);
  }
  const bool gone = pollUntil(
      [this] {
        const QList<qint64> left = programsFromDrive();
        for (qint64 pid : left) killProcess(pid);
        return left.isEmpty();
      },
      kKillTimeoutMs);
  EXPECT_TRUE(gone) << "programs started from the drive survived the test";
}

QProcess& SaverRun::startSaver(const QStringList& arguments,
                               const std::function<void(QProcessEnvironment&)>& adjust) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("GLIMMERBY_ROOT"), drive.root());
  environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
  if (adjust) adjust(environment);
  process->setProcessEnvironment(environment);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->start(binary(QStringLiteral("glimmerby")), arguments);
  EXPECT_TRUE(process->waitForStarted()) << qPrintable(process->errorString());
  processes_.push_back(std::move(process));
  return *processes_.back();
}

QList<qint64> SaverRun::programsFromDrive() const { return processesMatching(drive.root() + QLatin1Char('/')); }

bool SaverRun::blankScreenShown() {
  const std::optional<QRgb> colour = colourAround(grabScreen(), Band{});
  return colour && isBlankScreenColour(*colour);
}

testing::AssertionResult endsWithCodeZero(QProcess& process, int timeoutMs) {
  if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs))
    return testing::AssertionFailure() << "still running after " << timeoutMs << " ms";
  if (process.exitStatus() != QProcess::NormalExit) return testing::AssertionFailure() << "crashed";
  if (process.exitCode() != 0) return testing::AssertionFailure() << "exit code " << process.exitCode();
  return testing::AssertionSuccess();
}

QStringList commandLineOf(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(file.readAll()).split(QChar(u'\0'), Qt::SkipEmptyParts);
}

}  // namespace e2e
