// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a fresh drive C: in a temporary directory for one test: C:\WINDOWS
// with bcsavers.ini naming C:\GLIMMER, and C:\GLIMMER\GLIMRBY.MDB with the
// schema and one Params row. The builder methods state only what a test is
// about; the drive and the process's drive root go away with the fixture.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "store/Database.h"

namespace fixture {

// The Params row. Defaults: "(Random)", no password, no messages, random
// quotes, no personal message, top.
struct Params {
  QVariant ComboSelect = QStringLiteral("(Random)");
  QVariant UsePassword = 0;
  QVariant TakeMessages = 0;
  QVariant QuipType = 1;
  QVariant PersonalMsg = 0;
  QVariant StaticText = QString();
  QVariant MessageText = QString();
  QVariant Position = 0;
  QVariant Password = QString();
};

struct Message {
  QString From;
  QString When;  // "YYYY-MM-DD HH:MM:SS"
  QString Message;
};

class Drive {
 public:
  Drive();
  ~Drive();

  // Each builder replaces the rows of its table; the drive starts with the
  // default Params row and the other tables empty. Failures throw.
  Drive& params(const Params& row);          // edits the Params row in place
  Drive& sayings(const QStringList& texts);  // RecNum 1..n
  Drive& personal(const QStringList& texts);  // RecNum 1..n
  Drive& savers(const QStringList& files);   // RecNum 1..n
  Drive& messages(const QList<Message>& rows);
  Drive& messageCount(int n);  // n placeholder messages
  Drive& withoutDatabase();    // deletes GLIMRBY.MDB
  Drive& withoutBcsavers();    // deletes bcsavers.ini
  // Writes a file (text) at a Windows path, creating its directories; a file
  // already there is replaced by a new one.
  Drive& file(const QString& windowsPath, const QByteArray& content);

  QString root() const { return dir_.path(); }
  // The host path of a Windows path on this drive.
  QString host(const QString& windowsPath) const;
  store::Database db() const;
  // Reads a text file of the drive (INI checks); a missing file reads empty.
  QByteArray read(const QString& windowsPath) const;

 private:
  QTemporaryDir dir_;
  QByteArray savedRoot_;  // GLIMMERBY_ROOT before the fixture, restored after it
};

}  // namespace fixture
