// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/HelpViewer.h"

namespace platform {

namespace {

QString& helpFile() {
  static QString file;
  return file;
}

}  // namespace

void setApplicationHelpFile(const QString& windowsPath) { helpFile() = windowsPath; }

QString applicationHelpFile() { return helpFile(); }

}  // namespace platform
