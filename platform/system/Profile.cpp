#include "platform/system/Profile.h"

#include <QSaveFile>
#include <optional>
#include <string>

#include "platform/system/Drive.h"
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

const QByteArray kUtf8Signature = QByteArrayLiteral("\xEF\xBB\xBF");

// CSimpleIniA compares section and key names ignoring case.
struct IniFile {
  CSimpleIniA ini{true};
  bool hadSignature = false;
};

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
// that a read takes the default and a write never replaces what it has not
// seen.
bool load(const QString& hostPath, IniFile& file) {
  const FileContents contents = readRegularFile(hostPath, kMaxIniBytes);
  if (contents.state == FileContents::State::Missing) return true;
  if (contents.state != FileContents::State::Read) return false;
  file.hadSignature = contents.data.startsWith(kUtf8Signature);
  return file.ini.LoadData(contents.data.constData(), static_cast<size_t>(contents.data.size())) >= 0;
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
bool save(const QString& hostPath, const IniFile& file) {
  std::string text;
  if (file.ini.Save(text, file.hadSignature) < 0) return false;
  QSaveFile out(hostPath);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

std::optional<QString> readValue(const QString& section, const QString& key, const QString& fileName) {
  const std::optional<QString> hostPath = hostIniPath(fileName);
  if (!hostPath) return std::nullopt;
  IniFile file;
  if (!load(*hostPath, file)) return std::nullopt;
  const char* value = file.ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
  if (value == nullptr) return std::nullopt;
  return withoutEnclosingQuotes(QString::fromUtf8(value));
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
  IniFile file;
  if (!load(*hostPath, file)) return false;
  file.ini.SetSpaces(false);
  const SI_Error set = file.ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                                         value.toUtf8().constData());
  return set >= 0 && save(*hostPath, file);
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value) {
  return WritePrivateProfileString(section, key, value, winIniName());
}

}  // namespace platform
