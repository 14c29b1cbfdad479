// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-idle as built: it waits in every session all day, so it loads
// Qt Core and D-Bus and none of the toolkit's GUI.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/tools/ExecutableRun.h"

namespace {

// The libraries the executable names as needed, from its dynamic section.
QStringList neededLibraries(const QString& executable) {
  const tools_test::RunResult dynamic = tools_test::run(QStringLiteral("readelf"), {QStringLiteral("-d"), executable});
  EXPECT_TRUE(dynamic.finished && dynamic.exitCode == 0) << dynamic.errors.toStdString();
  QStringList needed;
  static const QRegularExpression entry(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
  for (const QString& line : dynamic.lines) {
    const QRegularExpressionMatch match = entry.match(line);
    if (match.hasMatch()) needed << match.captured(1);
  }
  return needed;
}

TEST(IdleLink, TheWatcherNeedsQtCoreAndDBusAndNoneOfTheToolkitsGui) {
  const QStringList needed = neededLibraries(tools_test::binary(QStringLiteral("glimmerby-idle")));
  ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Core.so.6"))) << needed.join(' ').toStdString();
  EXPECT_TRUE(needed.contains(QStringLiteral("libQt6DBus.so.6"))) << needed.join(' ').toStdString();
  for (const QString& library : needed) {
    EXPECT_FALSE(library.startsWith(QStringLiteral("libQt6Gui")) || library.startsWith(QStringLiteral("libQt6Widgets")))
        << library.toStdString();
  }
}

}  // namespace
