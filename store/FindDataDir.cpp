// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FindDataDir.h"

#include <exception>
#include <string>

#include "platform/system/Profile.h"
#include "store/Error.h"

namespace store {

namespace {

constexpr int kBufferSize = 128;

}  // namespace

QString readDataDir() {
  try {
    QString buffer(kBufferSize, QChar(u'\0'));
    platform::GetPrivateProfileString(QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), QString(), buffer,
                                      kBufferSize, QStringLiteral("bcsavers.ini"));
    return buffer.left(buffer.indexOf(QChar(u'\0')));
  } catch (const std::exception& e) {
    throw Error(std::string("cannot read the data directory from bcsavers.ini: ") + e.what());
  }
}

}  // namespace store
