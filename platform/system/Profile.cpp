// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Profile.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

#include "platform/system/Drive.h"
#include "platform/system/IniText.h"
#include "platform/system/RegularFile.h"
#include "platform/system/System.h"

// Only the char interface is used, and it keeps UTF-8 text as it is; the
// wide-character converters would need sources that SimpleIni's package
// does not ship. The template's code is compiled here, in its one user.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace platform {

namespace {

QString winIniName() { return kWindowsDir + QStringLiteral("\\WIN.INI"); }

std::optional<QString> hostIniPath(const QString& fileName) {
  const bool hasDirectory = fileName.contains(QLatin1Char('\\')) || fileName.contains(QLatin1Char('/')) ||
                            fileName.contains(QLatin1Char(':'));
  return toHostPath(hasDirectory ? fileName : kWindowsDir + QLatin1Char('\\') + fileName);
}

// An INI file is small; anything larger is not one.
constexpr qint64 kMaxIniBytes = 1024 * 1024;

// A missing file loads as an empty one. False when something is there that is
// not a readable INI file (a FIFO, a device, a file over the size limit), so
// that a read takes the default.
bool load(const QString& hostPath, CSimpleIniA& ini) {
  const FileContents contents = readRegularFile(hostPath, kMaxIniBytes);
  if (contents.state == FileContents::State::Missing) return true;
  if (contents.state != FileContents::State::Read) return false;
  return ini.LoadData(contents.data.constData(), static_cast<size_t>(contents.data.size())) >= 0;
}

// As the system's own read does, one pair of enclosing quotes, double or
// single, is dropped: DBDirectory="C:\GLIMMER" names C:\GLIMMER.
QString withoutEnclosingQuotes(const QString& value) {
  if (value.size() < 2) return value;
  const QChar first = value.front();
  const bool quoted = (first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first;
  return quoted ? value.mid(1, value.size() - 2) : value;
}

// Replaces the file in one step: the text goes to a temporary file in the
// same directory, which is then renamed over it.
bool save(const QString& hostPath, const QByteArray& text) {
  QSaveFile out(hostPath);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(text) != text.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

std::optional<QString> readValue(const QString& section, const QString& key, const QString& fileName) {
  const std::optional<QString> hostPath = hostIniPath(fileName);
  if (!hostPath) return std::nullopt;
  CSimpleIniA ini(true);  // section and key names ignore case
  if (!load(*hostPath, ini)) return std::nullopt;
  const char* value = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
  if (value == nullptr) return std::nullopt;
  return withoutEnclosingQuotes(QString::fromUtf8(value));
}

// The line SimpleIni would skip: an unclosed section name, or a line that is
// no comment and has no key before an equals sign.
bool usableLine(const QString& line) {
  const QString text = line.trimmed();
  if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'))) return true;
  if (text.startsWith(QLatin1Char('['))) return text.contains(QLatin1Char(']'));
  const qsizetype equals = text.indexOf(QLatin1Char('='));
  return equals > 0 && !text.left(equals).trimmed().isEmpty();
}

QString textProblem(const QByteArray& data) {
  if (data.contains('\0')) return QStringLiteral("holds a NUL byte; nothing after it is read");
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(data.startsWith(kUtf8Signature) ? data.mid(kUtf8Signature.size()) : data);
  if (utf8.hasError()) return QStringLiteral("is not UTF-8 text");
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!usableLine(lines.at(i)))
      return QStringLiteral("line %1 (\"%2\") is neither a [section] nor a key=value entry")
          .arg(i + 1)
          .arg(lines.at(i).trimmed());
  }
  return {};
}

}  // namespace

int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                            QString& buffer, int size, const QString& fileName) {
  return copyToBuffer(readValue(section, key, fileName).value_or(defaultValue), buffer, size);
}

int GetProfileString(const QString& section, const QString& key, const QString& defaultValue,
                     QString& buffer, int size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, winIniName());
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName) {
  const std::optional<QString> hostPath = hostIniPath(fileName);
  if (!hostPath) return false;
  const FileContents contents = readRegularFile(*hostPath, kMaxIniBytes);
  if (contents.state == FileContents::State::Refused) return false;
  const std::optional<QByteArray> text = withIniEntry(contents.data, section, key, value);
  return text && save(*hostPath, *text);
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value) {
  return WritePrivateProfileString(section, key, value, winIniName());
}

QString ProfileFileProblem(const QString& fileName) {
  const std::optional<QString> hostPath = hostIniPath(fileName);
  if (!hostPath) return QStringLiteral("is not on drive C:");
  const FileContents contents = readRegularFile(*hostPath, kMaxIniBytes);
  if (contents.state == FileContents::State::Missing) return {};
  if (contents.state == FileContents::State::Refused)
    return QStringLiteral("cannot be read: it is not a readable file of at most %1 KB").arg(kMaxIniBytes / 1024);
  return textProblem(contents.data);
}

}  // namespace platform
