#include "platform/system/Module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace platform {

QString moduleExeName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

QString moduleCommandLine(int argc, char** argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  return words.join(QLatin1Char(' '));
}

}  // namespace platform
