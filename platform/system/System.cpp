// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/System.h"

#include "platform/system/Drive.h"

namespace platform {

int copyToBuffer(const QString& text, QString& buffer, int size) {
  if (size < 1) return 0;
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  const QString value = text.left(nul < 0 ? text.size() : nul).left(size - 1);
  if (buffer.size() < size) buffer.resize(size, QChar(u'\0'));
  buffer.replace(0, value.size(), value);
  buffer[value.size()] = QChar(u'\0');
  return static_cast<int>(value.size());
}

int GetWindowsDirectory(QString& buffer, int size) { return copyToBuffer(kWindowsDir, buffer, size); }

}  // namespace platform
