// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-idle where it cannot run: no X session, a Wayland session, a
// command line it does not know, no copy to talk to.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/tools/ExecutableRun.h"

namespace {

using tools_test::binary;
using tools_test::RunResult;

// The environment of a session, with some variables set and others gone.
QProcessEnvironment session(const QStringList& set, const QStringList& removed) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& name : removed) environment.remove(name);
  for (const QString& assignment : set) environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
  return environment;
}

RunResult idle(const QStringList& arguments, const QProcessEnvironment& environment) {
  return tools_test::run(binary(QStringLiteral("glimmerby-idle")), arguments, 20000, environment);
}

struct RefusalCase {
  const char* name;
  QStringList set;
  QStringList removed;
  const char* says;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class IdleRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(IdleRefusal, SaysWhyAndDoesNotAskToBeStartedAgain) {
  const RunResult result = idle({}, session(GetParam().set, GetParam().removed));
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.errors.contains(QString::fromLatin1(GetParam().says))) << result.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdleRefusal,
    ::testing::Values(
        RefusalCase{"no_display", {}, {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}, "needs an X display"},
        RefusalCase{"wayland_session", {"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"}, {"WAYLAND_DISPLAY"},
                    "needs an X session"},
        RefusalCase{"wayland_display", {"WAYLAND_DISPLAY=wayland-0"}, {"XDG_SESSION_TYPE"}, "needs an X session"},
        RefusalCase{"a_server_that_does_not_answer", {"DISPLAY=:4242"}, {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"},
                    "does not answer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdleCommand, UnknownArgumentsAreAnError) {
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QStringList& arguments : {QStringList{"--sleep"}, QStringList{"now"},
                                       QStringList{"--status", "--activate"}, QStringList{"--lock", "--activate"}}) {
    const RunResult result = idle(arguments, environment);
    EXPECT_EQ(result.exitCode, 64) << arguments.join(' ').toStdString();
    EXPECT_TRUE(result.errors.contains(QStringLiteral("glimmerby-idle --help"))) << result.errors.toStdString();
  }
  const QStringList help = idle({QStringLiteral("--help")}, environment).lines;
  ASSERT_FALSE(help.isEmpty());
  EXPECT_EQ(help.first(), QStringLiteral("Usage: ") + binary(QStringLiteral("glimmerby-idle")) + QStringLiteral(" [options]"));
  EXPECT_TRUE(help.join('\n').contains(QStringLiteral("--activate")));
  EXPECT_TRUE(help.join('\n').contains(QStringLiteral("--lock")));
  EXPECT_FALSE(help.join('\n').contains(QStringLiteral("C::")));
}

TEST(IdleCommand, StatusAndActivateSayWhenNoCopyRuns) {
  QTemporaryDir nowhere;
  const QProcessEnvironment environment =
      session({QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + nowhere.filePath(QStringLiteral("bus"))}, {});
  for (const QString& option : {QStringLiteral("--status"), QStringLiteral("--activate"), QStringLiteral("--lock")}) {
    const RunResult result = idle({option}, environment);
    EXPECT_EQ(result.exitCode, 1) << option.toStdString();
    EXPECT_TRUE(result.errors.startsWith(QStringLiteral("glimmerby-idle: "))) << result.errors.toStdString();
  }
}

// A bus of its own, without a copy of glimmerby-idle on it. The warnings
// came in about one run in four, so a few runs of each show them.
TEST(IdleCommand, NoCopyOnTheBusIsSaidAndNothingElse) {
  QProcess bus;
  bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                            QStringLiteral("--print-address=1")});
  ASSERT_TRUE(bus.waitForStarted(10000) && bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
  const QString address = QString::fromUtf8(bus.readLine()).trimmed();
  const QProcessEnvironment environment = session({QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address}, {});
  for (int run = 0; run < 8; ++run) {
    for (const QString& option : {QStringLiteral("--status"), QStringLiteral("--activate"), QStringLiteral("--lock")}) {
      const RunResult result = idle({option}, environment);
      EXPECT_EQ(result.exitCode, 1) << option.toStdString();
      EXPECT_EQ(result.errors, QStringLiteral("glimmerby-idle: no glimmerby-idle serves this session bus (one serves "
                                              "it only while Glimmerby is the system's screen saver and no other "
                                              "screen saver has the session)\n"))
          << option.toStdString();
    }
  }
  bus.terminate();
  bus.waitForFinished(10000);
}

}  // namespace
