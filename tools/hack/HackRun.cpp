// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hack/HackRun.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>

#include "platform/desktop/Monitors.h"

namespace hack {

namespace {

constexpr int kEndWaitMs = 1000;

// The saver's helper programs (its text and image sources) sit beside it and
// are looked for on PATH.
QProcessEnvironment environmentFor(const QString& program) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString own = QFileInfo(program).absolutePath();
  const QString path = environment.value(QStringLiteral("PATH"));
  environment.insert(QStringLiteral("PATH"), path.isEmpty() ? own : own + QLatin1Char(':') + path);
  return environment;
}

// In the started program, before it runs: it gets SIGTERM when this process
// ends, and ends at once if this process has ended already.
void endWithParent(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(1);
}

QString howItEnded(const QProcess& program) {
  if (program.error() == QProcess::FailedToStart) return program.errorString();
  if (program.exitStatus() == QProcess::CrashExit) return QStringLiteral("it crashed");
  return QStringLiteral("exit code %1").arg(program.exitCode());
}

}  // namespace

HackRun::HackRun(const QString& title, const QString& program, const QStringList& options)
    : title_(title), program_(program), options_(options) {}

HackRun::~HackRun() { end(0); }

void HackRun::start() {
  for (const QRect& place : platform::monitorPlaces()) {
    windows_.push_back(std::make_unique<HackWindow>(place, title_, [this] { end(0); }));
    windows_.back()->start();
    startProgramIn(*windows_.back());
  }
}

void HackRun::startProgramIn(const HackWindow& window) {
  auto program = std::make_unique<QProcess>();
  program->setProgram(program_);
  program->setArguments(QStringList{QStringLiteral("-window-id"), QString::number(window.winId())} + options_);
  program->setProcessEnvironment(environmentFor(program_));
  program->setProcessChannelMode(QProcess::ForwardedChannels);
  const pid_t parent = ::getpid();
  program->setChildProcessModifier([parent] { endWithParent(parent); });
  QObject::connect(program.get(), &QProcess::finished, [this] { programEnded(); });
  QObject::connect(program.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) programEnded();
  });
  program->start();
  programs_.push_back(std::move(program));
}

// A saver that ended by itself leaves its window black; once none is left
// the run has nothing to show, and says so.
void HackRun::programEnded() {
  if (ending_) return;
  for (const auto& program : programs_) {
    if (program->state() != QProcess::NotRunning) return;
  }
  QTextStream(stderr) << "glimmerby-hack: " << program_ << " ended by itself: " << howItEnded(*programs_.front())
                      << Qt::endl;
  end(1);
}

void HackRun::end(int exitCode) {
  if (ending_) return;
  ending_ = true;
  for (const auto& program : programs_) program->terminate();
  for (const auto& program : programs_) {
    if (program->state() == QProcess::NotRunning || program->waitForFinished(kEndWaitMs)) continue;
    program->kill();
    program->waitForFinished(kEndWaitMs);
  }
  QCoreApplication::exit(exitCode);
}

}  // namespace hack
