// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up: the entry procedure, the data directory and the settings.
#include <QString>

namespace glim {

// The entry procedure: picks configure, run or named-saver mode from the
// command line (the text after the module's file name, taken whole).
void Main(const QString& commandLine);

// Sets DataDir from bcsavers.ini; on failure reports the missing data file
// and ends the program.
void FindDataDir();

// Fills the nine settings and SeenMessageCount from the database. Throws
// store::Error when the data file cannot be read.
void LoadSettings();

// The "Uh oh!" report of a data file that is missing, or there but cannot be
// read (each says which), then End with a non-zero exit status.
void ReportDataFileMissing();

}  // namespace glim
