// SPDX-License-Identifier: GPL-3.0-or-later
// Every program with windows, started where there is no display: one line
// of its own that says so, its documented status, and no toolkit abort.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/tools/ExecutableRun.h"

namespace {

using tools_test::binary;
using tools_test::RunResult;

// Starts each windowed program twice, first without DISPLAY and then with one that nothing
// answers, and checks its exit status, its single error line and that it prints nothing else. A
// case gives the program, its arguments and the status expected of it. The drive root points into
// a scratch directory that must still lack a drive after both runs.
struct Program {
  const char* name;
  QStringList arguments;
  int status;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class WithoutADisplay : public ::testing::TestWithParam<Program> {};

TEST_P(WithoutADisplay, AProgramSaysSoInOneLineAndEnds) {
  QTemporaryDir scratch;
  const struct {
    const char* display;
    const char* why;
  } places[] = {{nullptr, "DISPLAY is not set"}, {":4242", "the X server of DISPLAY=:4242 does not answer"}};
  for (const auto& [display, why] : places) {
    SCOPED_TRACE(display ? display : "no DISPLAY");
    QProcessEnvironment environment = tools_test::privateHome(scratch.filePath(QStringLiteral("home")));
    // Wayland and Qt platform settings are removed as well as DISPLAY, so that a desktop session
    // running the tests cannot lend the program a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(name));
    if (display) environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    environment.insert(QStringLiteral("GLIMMERBY_ROOT"), scratch.filePath(QStringLiteral("drive_c")));
    const QString name = QString::fromLatin1(GetParam().name);
    const RunResult result = tools_test::run(binary(name), GetParam().arguments, 20000, environment);
    ASSERT_TRUE(result.finished);
    // The status differs by program: glimmerby-idle ends with 2, the others with 1.
    EXPECT_EQ(result.exitCode, GetParam().status);
    EXPECT_EQ(result.errors, name + QStringLiteral(": needs an X display: ") + QString::fromLatin1(why) +
                                 QLatin1Char('\n'));
    EXPECT_TRUE(result.lines.isEmpty()) << result.lines.join('\n').toStdString();
  }
  // Nothing was laid out on the way.
  EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("drive_c"))));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WithoutADisplay,
    ::testing::Values(Program{"glimmerby", {"/s"}, 1}, Program{"glimmerby", {"/c"}, 1},
                      Program{"glimmerby-select", {"/X"}, 1}, Program{"glimmerby-settings", {}, 1},
                      Program{"starfield", {"/s"}, 1},
                      Program{"glimmerby-hack", {"--saver-name=Deco", "--saver-program=/bin/true", "--", "/s"}, 1},
                      Program{"glimmerby-idle", {}, 2}),
    [](const auto& info) {
      std::string name = info.param.name;
      // GoogleTest allows only letters, digits and underscores in these names. The index keeps
      // them unique: the two glimmerby cases become glimmerby_0 and glimmerby_1.
      for (char& c : name) c = c == '-' ? '_' : c;
      return name + "_" + std::to_string(info.index);
    });

}  // namespace
