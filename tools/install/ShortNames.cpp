// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/ShortNames.h"

#include <algorithm>

namespace install {

namespace {

constexpr qsizetype kNameLength = 8;

QString cleaned(const QString& program) {
  QString name;
  for (const QChar c : program.toUpper()) {
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
        c == QLatin1Char('_') || c == QLatin1Char('-'))
      name += c;
  }
  return name.isEmpty() ? QStringLiteral("SAVER") : name;
}

QString stem(const QString& program) { return cleaned(program).left(kNameLength); }

QString numbered(const QString& stem, int n) {
  const QString suffix = QLatin1Char('~') + QString::number(n);
  return stem.left(kNameLength - suffix.size()) + suffix;
}

}  // namespace

QMap<QString, QString> shortNames(const QStringList& programs, const QSet<QString>& taken) {
  QStringList sorted = programs;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  QMap<QString, int> sharing;  // programs per stem
  for (const QString& program : sorted) ++sharing[stem(program)];

  QSet<QString> used = taken;
  QMap<QString, QString> names;
  for (const QString& program : sorted) {
    const QString own = stem(program);
    const bool claims = sharing.value(own) == 1 || cleaned(program) == own;
    if (claims && !used.contains(own)) {
      names.insert(program, own);
      used.insert(own);
    }
  }
  for (const QString& program : sorted) {
    if (names.contains(program)) continue;
    int n = 1;
    while (used.contains(numbered(stem(program), n))) ++n;
    names.insert(program, numbered(stem(program), n));
    used.insert(names.value(program));
  }
  for (QString& name : names) name += QStringLiteral(".SCR");
  return names;
}

}  // namespace install
