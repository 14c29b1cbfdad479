// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/SessionFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <functional>

#include "tools/install/AtomicFile.h"
#include "tools/install/DriveLayout.h"
#include "tools/install/InstallError.h"
#include "tools/install/Report.h"

namespace install {

namespace {

const QString kPlaceholder = QStringLiteral("@GLIMMERBY_IDLE@");
const QString kProgramPlaceholder = QStringLiteral("@GLIMMERBY_IDLE_PROGRAM@");
const QString kMarkerStart = QStringLiteral("# Written by glimmerby-install, sha256 ");
const QString kMarkerEnd = QStringLiteral(" of the lines below; a copy you change is never overwritten.");

// systemd's command line: a word with a blank, a quote or a backslash goes
// in double quotes with C escapes; "%" and "$" are doubled everywhere, as
// specifiers and variables would read them.
QString systemdWord(QString word) {
  word.replace(QLatin1Char('%'), QStringLiteral("%%")).replace(QLatin1Char('$'), QStringLiteral("$$"));
  static const QRegularExpression plain(QStringLiteral("^[^\\s\"'\\\\;]+$"));
  if (plain.match(word).hasMatch()) return word;
  word.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return QLatin1Char('"') + word + QLatin1Char('"');
}

// A path of a systemd condition: the whole rest of the line, unquoted, in
// which only specifiers are read.
QString systemdPath(QString path) { return path.replace(QLatin1Char('%'), QStringLiteral("%%")); }

// A desktop entry's Exec key: a word with a reserved character goes in
// double quotes, with " ` $ \ escaped by a backslash; "%" is doubled. The
// key's value is itself a string, so each backslash is written twice again.
QString desktopWord(QString word) {
  word.replace(QLatin1Char('%'), QStringLiteral("%%"));
  static const QRegularExpression plain(QStringLiteral("^[^\\s\"'\\\\><~|&;$*?#()`]+$"));
  if (!plain.match(word).hasMatch()) {
    QString quoted(QLatin1Char('"'));
    for (const QChar c : word) {
      if (QStringLiteral("\"`$\\").contains(c)) quoted += QLatin1Char('\\');
      quoted += c;
    }
    word = quoted + QLatin1Char('"');
  }
  return word.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// A desktop entry's string value, such as TryExec: a backslash is written
// twice, and control characters as their escapes.
QString desktopString(QString text) {
  return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
      .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
      .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

struct SessionFile {
  QString templateName;  // in the resources
  QString hostPath;
  std::function<QString(QString)> quote;      // a word of the command line
  std::function<QString(QString)> quotePath;  // the program's path on a line of its own
};

QString fingerprint(const QByteArray& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

QByteArray readTemplate(const QString& name) {
  QFile file(QStringLiteral(":/session/") + name);
  if (!file.open(QIODevice::ReadOnly))
    throw InstallError(QStringLiteral("the template ") + name + QStringLiteral(" is missing"));
  return file.readAll();
}

QByteArray contentOf(const SessionFile& file, const QStringList& command) {
  QStringList words;
  for (const QString& word : command) words << file.quote(word);
  QString body = QString::fromUtf8(readTemplate(file.templateName));
  body.replace(kProgramPlaceholder, file.quotePath(command.first()));
  body.replace(kPlaceholder, words.join(QLatin1Char(' ')));
  const QByteArray text = body.toUtf8();
  return (kMarkerStart + fingerprint(text) + kMarkerEnd + QLatin1Char('\n')).toUtf8() + text;
}

// True when the file is as glimmerby-install wrote it: its first line's
// fingerprint matches the rest.
bool unchangedSinceWritten(const QByteArray& existing) {
  const qsizetype lineEnd = existing.indexOf('\n');
  if (lineEnd < 0) return false;
  const QString marker = QString::fromUtf8(existing.left(lineEnd));
  return marker == kMarkerStart + fingerprint(existing.mid(lineEnd + 1)) + kMarkerEnd;
}

QByteArray readExisting(const QString& hostPath) {
  QFile existing(hostPath);
  if (!existing.open(QIODevice::ReadOnly))
    throw InstallError(QStringLiteral("cannot read ") + hostPath + QStringLiteral(": ") + existing.errorString());
  return existing.readAll();
}

// Writes the file unless it holds that content already or its owner changed
// it; reports which, and returns it.
Outcome writeSessionFile(const SessionFile& file, const QByteArray& content) {
  const bool exists = QFileInfo::exists(file.hostPath);
  if (exists) {
    const QByteArray text = readExisting(file.hostPath);
    if (text == content) {
      report(Outcome::Kept, file.hostPath);
      return Outcome::Kept;
    }
    if (!unchangedSinceWritten(text)) {
      report(Outcome::Kept, file.hostPath + QStringLiteral(" (changed by its owner, left as it is)"));
      return Outcome::Kept;
    }
  }
  ensureHostDirectory(QFileInfo(file.hostPath).absolutePath());
  QBuffer source;
  source.setData(content);
  source.open(QIODevice::ReadOnly);
  replaceAtomically(file.hostPath, source, kReadableFile);
  const Outcome outcome = exists ? Outcome::Replaced : Outcome::Created;
  report(outcome, file.hostPath);
  return outcome;
}

// As "systemctl --user enable" would: a link in the graphical session's
// wants. Made only with the unit itself, so that a unit its owner disabled
// stays disabled.
void enableUnit(const QString& unitPath) {
  const QFileInfo unit(unitPath);
  const QString wants = unit.absolutePath() + QStringLiteral("/graphical-session.target.wants");
  ensureHostDirectory(wants);
  const QString link = wants + QLatin1Char('/') + unit.fileName();
  if (QFileInfo(link).isSymLink() || QFileInfo::exists(link)) return;
  if (!QFile::link(unitPath, link)) throw InstallError(QStringLiteral("cannot create the link ") + link);
  report(Outcome::Created, link);
}

QString configDir() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
QString unitPath() { return configDir() + QStringLiteral("/systemd/user/glimmerby-idle.service"); }
QString autostartPath() { return configDir() + QStringLiteral("/autostart/glimmerby-idle.desktop"); }
QString wantsLink() {
  return configDir() + QStringLiteral("/systemd/user/graphical-session.target.wants/glimmerby-idle.service");
}

// The program that a file this installer wrote names on the line that
// starts with key, unquoted; empty when there is none.
QString programNamed(const QByteArray& text, const QString& key, const std::function<QString(QString)>& unquote) {
  for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
    if (line.startsWith(key)) return unquote(line.mid(key.size()));
  }
  return {};
}

// A file of ours whose program is gone only hides the package's own entry.
void removeIfDangling(const QString& hostPath, const QString& key, const std::function<QString(QString)>& unquote,
                      const QString& link = {}) {
  if (!QFileInfo(hostPath).isFile()) return;
  const QByteArray text = readExisting(hostPath);
  if (!unchangedSinceWritten(text)) return;
  const QString program = programNamed(text, key, unquote);
  if (program.isEmpty() || QFileInfo(program).isExecutable()) return;
  if (!QFile::remove(hostPath)) throw InstallError(QStringLiteral("cannot remove ") + hostPath);
  report(Outcome::Removed, hostPath + QStringLiteral(" (its program ") + program + QStringLiteral(" is gone)"));
  if (!link.isEmpty() && QFileInfo(link).isSymLink() && QFile::remove(link)) report(Outcome::Removed, link);
}

}  // namespace

void removeDanglingSessionFiles() {
  removeIfDangling(unitPath(), QStringLiteral("ConditionFileIsExecutable="),
                   [](QString path) { return path.replace(QStringLiteral("%%"), QStringLiteral("%")); }, wantsLink());
  removeIfDangling(autostartPath(), QStringLiteral("TryExec="),
                   [](QString path) { return path.replace(QStringLiteral("\\\\"), QStringLiteral("\\")); });
}

void installSessionFiles(const QString& idleProgram, const QString& root) {
  const QStringList command = {idleProgram, QStringLiteral("--root"), root};
  const SessionFile unit{QStringLiteral("glimmerby-idle.service.in"), unitPath(), systemdWord, systemdPath};
  const SessionFile autostart{QStringLiteral("glimmerby-idle.desktop.in"), autostartPath(), desktopWord,
                              desktopString};
  if (writeSessionFile(unit, contentOf(unit, command)) == Outcome::Created) enableUnit(unit.hostPath);
  writeSessionFile(autostart, contentOf(autostart, command));
}

}  // namespace install
