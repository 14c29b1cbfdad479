// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/HelpFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>

namespace platform {

namespace {

const QString kSignature = QStringLiteral("GLIMMERBY HELP 1");

HelpFileError faultAt(int line, const QString& what) {
  return HelpFileError(QStringLiteral("line %1: %2").arg(line).arg(what).toStdString());
}

QString decodeText(const QByteArray& content) {
  if (content.contains('\0')) throw HelpFileError("not a text file");
  QStringDecoder decoder(QStringConverter::Utf8);
  QString text = decoder(content);
  if (decoder.hasError()) throw HelpFileError("not UTF-8 text");
  return text;
}

QStringList linesOf(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return lines;
}

QString trimmedBody(const QStringList& lines) {
  qsizetype first = 0;
  qsizetype last = lines.size();
  while (first < last && lines.at(first).trimmed().isEmpty()) ++first;
  while (last > first && lines.at(last - 1).trimmed().isEmpty()) --last;
  return lines.mid(first, last - first).join(QLatin1Char('\n'));
}

// Reads the lines after the first one, topic by topic.
class Parser {
 public:
  explicit Parser(HelpFile& file) : file_(file) {}

  void line(int number, const QString& text) {
    static const QRegularExpression directive(QStringLiteral(R"(^@(\w+)(?:\s+(.*))?$)"));
    const QRegularExpressionMatch match = directive.match(text);
    const QString name = match.hasMatch() ? match.captured(1) : QString();
    if (name == QLatin1String("topic")) return topicLine(number, match.captured(2).trimmed());
    if (name == QLatin1String("keywords")) return keywordsLine(number, match.captured(2));
    if (match.hasMatch()) throw faultAt(number, QStringLiteral("unknown line \"@%1\"").arg(name));
    if (file_.topics.empty()) return headerLine(number, text);
    bodyStarted_ = true;
    body_.append(text);
  }

  void finish() {
    closeTopic();
    if (file_.topics.empty()) throw HelpFileError("the file holds no topic");
  }

 private:
  void headerLine(int number, const QString& text) {
    if (text.trimmed().isEmpty()) return;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0) throw faultAt(number, QStringLiteral("a header line or \"@topic\" was expected"));
    if (text.left(colon).trimmed().compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0)
      file_.title = text.mid(colon + 1).trimmed();
  }

  void topicLine(int number, const QString& rest) {
    closeTopic();
    const qsizetype blank = rest.indexOf(QRegularExpression(QStringLiteral(R"(\s)")));
    bool isNumber = false;
    const int context = rest.left(blank).toInt(&isNumber);
    if (!isNumber || context < 1) throw faultAt(number, QStringLiteral("a topic without a number"));
    const QString title = blank < 0 ? QString() : rest.mid(blank).trimmed();
    if (title.isEmpty()) throw faultAt(number, QStringLiteral("topic %1 has no title").arg(context));
    const auto [first, fresh] = firstLine_.emplace(context, number);
    if (!fresh)
      throw faultAt(number, QStringLiteral("topic number %1 is used twice (first on line %2)").arg(context).arg(first->second));
    file_.topics.push_back({context, title, {}, {}});
    bodyStarted_ = false;
  }

  void keywordsLine(int number, const QString& list) {
    if (file_.topics.empty() || bodyStarted_)
      throw faultAt(number, QStringLiteral("keywords belong right after their topic line"));
    for (const QString& keyword : list.split(QLatin1Char(';'))) {
      if (!keyword.trimmed().isEmpty()) file_.topics.back().keywords.append(keyword.trimmed());
    }
  }

  void closeTopic() {
    if (file_.topics.empty()) return;
    file_.topics.back().markdown = trimmedBody(body_);
    body_.clear();
  }

  HelpFile& file_;
  std::map<int, int> firstLine_;  // context number: the line of its topic
  QStringList body_;
  bool bodyStarted_ = false;
};

}  // namespace

const HelpTopic* HelpFile::topic(int context) const {
  for (const HelpTopic& each : topics) {
    if (each.context == context) return &each;
  }
  return nullptr;
}

HelpFile parseHelpFile(const QByteArray& content) {
  if (content.isEmpty()) throw HelpFileError("the file is empty");
  const QStringList lines = linesOf(decodeText(content));
  if (lines.first().trimmed() != kSignature) throw faultAt(1, QStringLiteral("not a Glimmerby help file"));
  HelpFile file;
  Parser parser(file);
  for (qsizetype i = 1; i < lines.size(); ++i) parser.line(static_cast<int>(i + 1), lines.at(i));
  parser.finish();
  return file;
}

HelpFile readHelpFile(const QString& hostPath) {
  const QFileInfo info(hostPath);
  if (!info.exists()) throw HelpFileError("the file does not exist");
  if (!info.isFile()) throw HelpFileError("not a regular file");
  if (info.size() > kHelpFileMaxBytes) throw HelpFileError("the file is too large for a help file");
  QFile file(hostPath);
  if (!file.open(QIODevice::ReadOnly)) throw HelpFileError(file.errorString().toStdString());
  // The file may have grown since it was measured.
  const QByteArray content = file.read(kHelpFileMaxBytes + 1);
  if (file.error() != QFileDevice::NoError) throw HelpFileError(file.errorString().toStdString());
  if (content.size() > kHelpFileMaxBytes) throw HelpFileError("the file is too large for a help file");
  return parseHelpFile(content);
}

}  // namespace platform
