// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/DesktopModule.h"

namespace install {

namespace {

const QByteArray kShebang = "#!/bin/sh\n";
const QByteArray kMarker = "# SCRNSAVE:";
const QByteArray kSignature =
    "# A desktop saver as a Glimmerby module: written by glimmerby-install, which replaces or removes it.\n";

// 'text' with each ' closed, escaped and reopened: the shell takes all of it
// as one word, as it stands.
QByteArray quoted(const QString& text) {
  QByteArray word = text.toUtf8();
  word.replace('\'', "'\\''");
  return '\'' + word + '\'';
}

// The marker's line ends at the first line break, so none may be inside it.
QByteArray markerLine(const QString& description) {
  QByteArray line = description.toUtf8();
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  }
  return kMarker + line + '\n';
}

}  // namespace

QByteArray desktopModuleScript(const DesktopSaver& saver, const QString& hostProgram) {
  return kShebang + markerLine(saver.description) + kSignature + "exec " + quoted(hostProgram) + ' ' +
         quoted(QStringLiteral("--saver-name=") + saver.description) + ' ' +
         quoted(QStringLiteral("--saver-program=") + saver.path) + " \"--module=$0\" -- \"$@\"\n";
}

bool isDesktopModule(const QByteArray& opening) {
  if (!opening.startsWith(kShebang + kMarker)) return false;
  const qsizetype markerEnd = opening.indexOf('\n', kShebang.size());
  return markerEnd > 0 && opening.mid(markerEnd + 1).startsWith(kSignature);
}

}  // namespace install
