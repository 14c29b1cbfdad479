// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test of the configuration dialog: the window fixture's drive and windows,
// with the dialog registered, and helpers to read the stored settings and the
// messages shown.
#include <QVariant>
#include <utility>
#include <vector>

#include "config/Windows.h"
#include "store/RecordSet.h"
#include "tests/support/WindowFixture.h"

namespace fixture {

class ConfigTest : public WindowTest {
 protected:
  ConfigTest() { UseDrive(); }

  // A module in C:\WINDOWS with these bytes.
  void Module(const QString& file, const QByteArray& bytes) { drive.file(QStringLiteral("C:\\WINDOWS\\") + file, bytes); }
  QVariant Stored(const char* field) {
    store::Database db = drive.db();
    return db.openRecordset(QStringLiteral("Params")).field(QString::fromLatin1(field));
  }
  // The messages shown since the last call.
  std::vector<platform::ShownMessage> Shown() { return std::exchange(fakes.messageBoxes->shown, {}); }
  QString Text(const char* control) { return config.caption(QString::fromLatin1(control)); }
  int Value(const char* control) { return config.value(QString::fromLatin1(control)); }
  void Set(const char* control, int value) { config.setValue(QString::fromLatin1(control), value); }

  glim::ConfigWindows configWindows;
  glim::Config& config = configWindows.config;
};

}  // namespace fixture
