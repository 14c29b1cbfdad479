// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hack/SavedSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace hack {

namespace {

// The value of the "programs" resource, its continued lines joined. A line
// that ends in a backslash goes on on the next line.
std::optional<QString> programsValue(const QString& preferences) {
  static const QRegularExpression start(QStringLiteral(R"(^\s*programs\s*:(.*)$)"));
  const QStringList lines = preferences.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const auto match = start.match(lines.at(i));
    if (!match.hasMatch()) continue;
    QString value = match.captured(1);
    while (value.endsWith(QLatin1Char('\\')) && ++i < lines.size()) {
      value.chop(1);
      value += lines.at(i);
    }
    return value;
  }
  return std::nullopt;
}

// One entry of the list is: "-" when it is left out of the rotation, a
// visual such as "GL:", a name of its own in double quotes, then the command.
QString commandOfEntry(QString entry) {
  static const QRegularExpression visual(QStringLiteral(R"(^[A-Za-z0-9_-]+:(?=\s))"));
  entry = entry.trimmed();
  if (entry.startsWith(QLatin1Char('-'))) entry = entry.mid(1).trimmed();
  entry.remove(visual);
  entry = entry.trimmed();
  if (entry.startsWith(QLatin1Char('"'))) {
    const qsizetype end = entry.indexOf(QLatin1Char('"'), 1);
    entry = end < 0 ? QString() : entry.mid(end + 1).trimmed();
  }
  return entry;
}

bool isRootSwitch(const QString& word) {
  return word == QLatin1String("-root") || word == QLatin1String("--root");
}

class WordSplitter {
 public:
  explicit WordSplitter(const QString& text) : text_(text) {}

  QStringList words() {
    while (at_ < text_.size()) {
      const QChar c = text_.at(at_++);
      if (c.isSpace()) {
        endWord();
      } else if (c == QLatin1Char('\'')) {
        singleQuoted();
      } else if (c == QLatin1Char('"')) {
        doubleQuoted();
      } else if (c == QLatin1Char('\\')) {
        if (at_ < text_.size()) append(text_.at(at_++));
      } else {
        append(c);
      }
    }
    endWord();
    return words_;
  }

 private:
  void append(QChar c) {
    word_ += c;
    inWord_ = true;
  }
  void endWord() {
    if (inWord_) words_ << word_;
    word_.clear();
    inWord_ = false;
  }
  void singleQuoted() {
    inWord_ = true;
    while (at_ < text_.size() && text_.at(at_) != QLatin1Char('\'')) word_ += text_.at(at_++);
    ++at_;
  }
  void doubleQuoted() {
    static const QString escapable = QStringLiteral("\"\\$`");
    inWord_ = true;
    while (at_ < text_.size() && text_.at(at_) != QLatin1Char('"')) {
      QChar c = text_.at(at_++);
      if (c == QLatin1Char('\\') && at_ < text_.size() && escapable.contains(text_.at(at_))) c = text_.at(at_++);
      word_ += c;
    }
    ++at_;
  }

  const QString& text_;
  qsizetype at_ = 0;
  QString word_;
  bool inWord_ = false;
  QStringList words_;
};

}  // namespace

QStringList splitWords(const QString& command) { return WordSplitter(command).words(); }

QStringList savedOptions(const QString& preferences, const QString& program) {
  const std::optional<QString> programs = programsValue(preferences);
  if (!programs) return {};
  for (const QString& entry : programs->split(QStringLiteral("\\n"))) {
    QStringList words = splitWords(commandOfEntry(entry));
    if (words.isEmpty() || QFileInfo(words.first()).fileName() != program) continue;
    words.removeFirst();
    words.removeIf(isRootSwitch);
    return words;
  }
  return {};
}

QStringList savedOptionsOfUser(const QString& program) {
  QFile file(QDir::homePath() + QStringLiteral("/.xscreensaver"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return savedOptions(QString::fromUtf8(file.readAll()), program);
}

}  // namespace hack
