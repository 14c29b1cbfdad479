// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows screen savers that mingw-w64 built for the runs, and a wine
// prefix made once by glimmerby-install that each run's drive gets a copy of:
// wine's files as hard links, so that the many seconds a prefix takes to set
// up are spent once per test program.
#include <QList>
#include <QRgb>
#include <QString>

#include "tests/e2e/SaverDrive.h"

namespace e2e {

// The colours the test savers paint (tests/winsaver/Saver.c).
inline const QRgb kWindowsSaverColour = qRgb(0x20, 0xC0, 0x60);
inline const QRgb kWindowsSaverSecondColour = qRgb(0xC0, 0x40, 0xA0);

// Empty when the runs can go ahead; else why they skip (no wine, no savers).
QString windowsSaversMissing();

// Copies the test saver file (WINCOLOR.SCR and the like) into the drive's
// Windows directory and gives the drive a Savers row for it.
void addWindowsSaver(const SaverDrive& drive, const QString& file);

// A 16-bit screen saver (an NE file, described "SCRNSAVE : Sixteen Bits")
// whose code loops without end: while wine runs 16-bit code, it keeps
// winevdm busy until it is ended.
QByteArray sixteenBitSaver();

// Gives the installed drive the template's wine prefix; false with the
// reason in error when the template could not be made.
bool giveWinePrefix(const SaverDrive& drive, QString* error);

// Removes the drive's wine prefix, which lies beside it.
void removeWinePrefix(const SaverDrive& drive);

// The processes that wine runs in the drive's prefix, wineserver included.
QList<qint64> wineProcessesOf(const SaverDrive& drive);

}  // namespace e2e
