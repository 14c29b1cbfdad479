// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/ModuleDescriptionReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/system/Drive.h"

namespace platform {

namespace {

// Blanks only, as the classic Trim.
QString trimBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
  while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
  return text.mid(first, last - first);
}

// The bytes from start up to the NUL that ends them; without one, up to the
// first line break or the end of what was read.
QString textFrom(const QByteArray& head, qsizetype start) {
  qsizetype end = head.indexOf('\0', start);
  if (end < 0) {
    end = head.size();
    for (const char lineBreak : {'\r', '\n'}) {
      const qsizetype at = head.indexOf(lineBreak, start);
      if (at >= 0 && at < end) end = at;
    }
  }
  return QString::fromUtf8(head.mid(start, end - start));
}

QString fileNameOf(const QString& windowsPath) {
  const qsizetype separator = std::max(windowsPath.lastIndexOf(QLatin1Char('\\')), windowsPath.lastIndexOf(QLatin1Char('/')));
  return windowsPath.mid(separator + 1);
}

}  // namespace

std::optional<QByteArray> readHostModuleHead(const QString& hostPath) {
  if (!QFileInfo(hostPath).isFile()) return std::nullopt;
  QFile file(hostPath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray head = file.read(kModuleHeadBytes);
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return head;
}

std::optional<QByteArray> readModuleHead(const QString& windowsPath) {
  const std::optional<QString> host = toHostPath(windowsPath);
  if (!host) return std::nullopt;
  return readHostModuleHead(*host);
}

std::optional<QString> statedDescription(const QByteArray& head) {
  const QByteArray bytes = head.left(kModuleHeadBytes);
  qsizetype at = bytes.indexOf("SCRNSAVE:");
  if (at < 0) at = bytes.indexOf("SCRNSAVE :");
  if (at >= 0) {
    QString text = trimBlanks(textFrom(bytes, at + 8));
    if (text.startsWith(QLatin1Char(':'))) text.remove(0, 1);
    return trimBlanks(text);
  }
  at = bytes.indexOf("Screen Saver.");
  if (at >= 0) return trimBlanks(textFrom(bytes, at + 13));
  return std::nullopt;
}

// A marker with nothing but blanks after it names nothing: the file name does.
QString moduleDescription(ModuleBytes& bytes, const QByteArray& head, const QString& fileName) {
  std::optional<QString> stated;
  switch (moduleKind(bytes)) {
    case ModuleKind::Pe32:
    case ModuleKind::Pe64:
      stated = peDescription(bytes);
      break;
    case ModuleKind::Ne: {
      // Where the name table cannot be read, the marker is looked for as in
      // any other file.
      const std::optional<QByteArray> entry = neModuleDescription(bytes);
      stated = entry && entry->startsWith("SCRNSAVE") ? statedDescription(*entry) : statedDescription(head);
      break;
    }
    case ModuleKind::Host:
      stated = statedDescription(head);
      break;
  }
  if (stated && !stated->isEmpty()) return *stated;
  return trimBlanks(fileName.left(fileName.size() - 4));
}

QString moduleDescription(const QByteArray& module, const QString& fileName) {
  ModuleBytes bytes(module);
  return moduleDescription(bytes, module.left(kModuleHeadBytes), fileName);
}

QString readModuleDescription(const QString& windowsPath) {
  const QString fileName = fileNameOf(windowsPath);
  const std::optional<QString> host = toHostPath(windowsPath);
  const std::optional<QByteArray> head = host ? readHostModuleHead(*host) : std::nullopt;
  if (!head) return moduleDescription(QByteArray(), fileName);
  QFile file(*host);
  if (!file.open(QIODevice::ReadOnly)) return moduleDescription(QByteArray(), fileName);
  ModuleBytes bytes(file);
  return moduleDescription(bytes, *head, fileName);
}

ModuleKind hostModuleKind(const QString& hostPath) {
  if (!QFileInfo(hostPath).isFile()) return ModuleKind::Host;
  QFile file(hostPath);
  if (!file.open(QIODevice::ReadOnly)) return ModuleKind::Host;
  ModuleBytes bytes(file);
  return moduleKind(bytes);
}

}  // namespace platform
