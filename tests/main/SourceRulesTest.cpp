// SPDX-License-Identifier: GPL-3.0-or-later
// System calls, processes, files, the environment and the clock belong to
// platform/: the windows, the main module and the store reach them only
// through its services, so that every one of them can be scripted in tests.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

TEST(SourceRules, SystemAccessStaysInPlatform) {
  const QRegularExpression forbidden(QStringLiteral(
      R"(\b(QProcess|QFile|QFileInfo|QDir|QSaveFile|QTemporaryFile|QStandardPaths|QElapsedTimer|qgetenv|qputenv)\b|)"
      R"(QDateTime::currentDateTime|QTime::currentTime|std::filesystem|system_clock|)"
      R"(\b(system|popen|fopen|getenv|setenv|fork|exec[lv]p?e?)\s*\()"));
  QStringList offenders;
  for (const char* folder : {"main", "saver", "messages", "config", "store"}) {
    QDirIterator files(QStringLiteral(GLIM_SOURCE_DIR "/") + QString::fromLatin1(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      const auto match = forbidden.match(text);
      if (match.hasMatch()) offenders << file.fileName() + QStringLiteral(": ") + match.captured(0);
    }
  }
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
