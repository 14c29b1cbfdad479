// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/DesktopSavers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include "tools/install/SaverXml.h"

namespace install {

namespace {

bool isSaverProgram(const QFileInfo& file) {
  static const QRegularExpression name(QStringLiteral(R"(^[A-Za-z0-9][A-Za-z0-9_+-]*$)"));
  return file.isFile() && file.isExecutable() && name.match(file.fileName()).hasMatch() &&
         !file.fileName().startsWith(QLatin1String("xscreensaver-"));
}

// A description is one line of text: control characters, line breaks
// included, become blanks.
QString oneLine(const QString& text) {
  QString line = text;
  for (QChar& c : line) {
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QLatin1Char(' ');
  }
  return line.simplified();
}

QString nameOfProgram(const QString& program) { return program.left(1).toUpper() + program.mid(1); }

QString describe(const QString& program, const QString& configDir) {
  const QString xml = configDir + QLatin1Char('/') + program + QStringLiteral(".xml");
  const SaverLabel found = readSaverLabel(xml);
  if (!found.problem.isEmpty()) {
    QTextStream(stderr) << "glimmerby-install: " << xml << ": " << found.problem << "; the saver is named "
                        << nameOfProgram(program) << " after its program" << Qt::endl;
  }
  const QString label = found.label ? oneLine(*found.label) : QString();
  return label.isEmpty() ? nameOfProgram(program) : label;
}

}  // namespace

std::vector<DesktopSaver> findDesktopSavers(const QString& programDir, const QString& configDir) {
  std::vector<DesktopSaver> savers;
  const QFileInfoList entries = QDir(programDir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (!isSaverProgram(entry)) continue;
    savers.push_back({entry.fileName(), entry.absoluteFilePath(), describe(entry.fileName(), configDir)});
  }
  return savers;
}

}  // namespace install
