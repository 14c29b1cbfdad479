// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/IniText.h"

#include <vector>

namespace platform {

namespace {

struct Line {
  QByteArray content;
  QByteArray ending;  // "\r\n", "\n", or nothing on a last line without one
};

std::vector<Line> splitLines(const QByteArray& text) {
  std::vector<Line> lines;
  qsizetype start = 0;
  while (start < text.size()) {
    const qsizetype feed = text.indexOf('\n', start);
    if (feed < 0) {
      lines.push_back({text.mid(start), {}});
      break;
    }
    const bool crlf = feed > start && text.at(feed - 1) == '\r';
    const qsizetype end = crlf ? feed - 1 : feed;
    lines.push_back({text.mid(start, end - start), crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n")});
    start = feed + 1;
  }
  return lines;
}

QByteArray joined(const std::vector<Line>& lines) {
  QByteArray text;
  for (const Line& line : lines) text += line.content + line.ending;
  return text;
}

// A line as the reads see it: without the blanks around it, and without the
// signature that may open the file.
QString meaning(const Line& line, bool first) {
  const bool hasSignature = first && line.content.startsWith(kUtf8Signature);
  return QString::fromUtf8(hasSignature ? line.content.mid(kUtf8Signature.size()) : line.content).trimmed();
}

std::optional<QString> sectionName(const QString& line) {
  if (!line.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype close = line.indexOf(QLatin1Char(']'));
  if (close < 0) return std::nullopt;
  return line.mid(1, close - 1).trimmed();
}

// The key of an entry line; empty for a comment or a line without one.
QString keyOf(const QString& line) {
  if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) return {};
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  return equals <= 0 ? QString() : line.left(equals).trimmed();
}

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool hasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The entry must read back as written: one line, with a key that is no
// comment, no section heading and holds no "=".
bool writable(const QString& section, const QString& key, const QString& value) {
  const QString name = key.trimmed();
  const bool readsAsKey = !name.isEmpty() && !name.contains(QLatin1Char('=')) && !name.startsWith(QLatin1Char('[')) &&
                          !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('#'));
  return readsAsKey && !hasLineBreak(key) && !section.contains(QLatin1Char(']')) && !hasLineBreak(section) &&
         !hasLineBreak(value);
}

// Keeps "key =" and the blanks after it; only the value changes.
void setValue(Line& line, const QString& value) {
  qsizetype at = line.content.indexOf('=') + 1;
  while (at < line.content.size() && (line.content.at(at) == ' ' || line.content.at(at) == '\t')) ++at;
  line.content = line.content.left(at) + value.toUtf8();
}

}  // namespace

std::optional<QByteArray> withIniEntry(const QByteArray& text, const QString& section, const QString& key,
                                       const QString& value) {
  if (!writable(section, key, value)) return std::nullopt;
  std::vector<Line> lines = splitLines(text);
  const QByteArray newline =
      lines.empty() || lines.front().ending.isEmpty() ? QByteArrayLiteral("\n") : lines.front().ending;
  const QString wanted = section.trimmed();
  const QString name = key.trimmed();

  bool inSection = false;
  bool pastFirstSection = false;
  bool found = false;
  std::optional<std::size_t> insertAfter;  // the last entry of the first such section, or its heading
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QString line = meaning(lines[i], i == 0);
    if (const std::optional<QString> heading = sectionName(line)) {
      if (inSection) pastFirstSection = true;
      inSection = sameName(*heading, wanted);
      if (inSection && !insertAfter) insertAfter = i;
      continue;
    }
    const QString lineKey = keyOf(line);
    if (!inSection || lineKey.isEmpty()) continue;
    if (!pastFirstSection) insertAfter = i;
    if (!sameName(lineKey, name)) continue;
    setValue(lines[i], value);
    found = true;
  }
  if (found) return joined(lines);

  const Line entry{name.toUtf8() + '=' + value.toUtf8(), newline};
  if (insertAfter) {
    if (lines[*insertAfter].ending.isEmpty()) lines[*insertAfter].ending = newline;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAfter + 1), entry);
    return joined(lines);
  }
  if (!lines.empty()) {
    if (lines.back().ending.isEmpty()) lines.back().ending = newline;
    if (!meaning(lines.back(), lines.size() == 1).isEmpty()) lines.push_back({{}, newline});
  }
  lines.push_back({'[' + wanted.toUtf8() + ']', newline});
  lines.push_back(entry);
  return joined(lines);
}

}  // namespace platform
