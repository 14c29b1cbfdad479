// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide variables every window shares: the nine settings loaded
// from the Params row, and the run state through which the windows hand
// control to each other. All start at 0 or empty.
#include <QString>
#include <QtGlobal>

namespace glim {

// Flags are 16-bit integers.
inline constexpr qint16 True = -1;
inline constexpr qint16 False = 0;

struct Settings {
  QString ComboSelect;
  qint16 UsePassword = 0;
  qint16 TakeMessages = 0;
  qint16 QuipType = 0;  // 0 one fixed quote, 1 random quotes, 2 no quotes
  qint16 PersonalMsg = 0;
  QString StaticText;
  QString MessageText;
  qint16 Position = 0;  // 0 top, 1 centre, 2 bottom, 3 no banner
  QString Password;
};

struct RunStateVars {
  QString DataDir;
  QString RunOrigin;  // "Config" during a test run
  qint16 RunState = 0;
  qint16 InputArmed = 0;
  qint16 FeatureLoaded = 0;
  qint16 PassLoaded = 0;
  qint16 ReaderLoaded = 0;
  qint16 MessagerLoaded = 0;
  int SeenMessageCount = 0;  // wider than 16 bits: a table may hold more rows
  qint16 PassMode = 0;
  QString EditTable;
  QString SaverCommand;
  QString KeepText;
  QString CommandLine;  // the module's command line, as Main received it
};

extern Settings settings;
extern RunStateVars run;

// Back to the values at program start (tests).
void resetShared();

// The path of the database file: DataDir + "\GLIMRBY.MDB".
QString databasePath();

// The number of rows in Messages. Throws store::Error when the data file
// cannot be read.
int StoredMessageCount();

}  // namespace glim

namespace glim {

// Removes leading and trailing blanks (spaces only, as the classic Trim).
QString Trim(const QString& text);

}  // namespace glim
