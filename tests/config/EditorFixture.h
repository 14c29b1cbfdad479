// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test of the configuration dialog's list and entry editors and its about
// box: the dialog's fixture, with helpers to read the text tables and the
// list.
#include <QStringList>
#include <string_view>

#include "platform/help/HelpViewer.h"
#include "platform/window/Controls.h"
#include "store/RecordSet.h"
#include "tests/config/ConfigFixture.h"

namespace fixture {

class EditorTest : public ConfigTest {
 protected:
  // The dialog named its help file when it loaded.
  ~EditorTest() override { platform::setApplicationHelpFile(QString()); }

  // The rows of a text table in natural order: "RecNum text".
  QStringList Rows(const QString& table) {
    store::Database db = drive.db();
    store::RecordSet rows = db.openRecordset(table);
    QStringList found;
    for (; !rows.eof(); rows.moveNext())
      found << QString::number(store::toInt16(rows.field(QStringLiteral("RecNum")))) + QLatin1Char(' ') +
                   store::toText(rows.field(QStringLiteral("Saying")));
    return found;
  }
  platform::ListBox* List() { return configWindows.dbForm.control<platform::ListBox>(QStringLiteral("List1")); }
  QStringList ListTexts() {
    QStringList texts;
    for (int i = 0; i < List()->count(); ++i) texts << List()->textAt(i);
    return texts;
  }
  void Select(const QString& text) {
    for (int i = 0; i < List()->count(); ++i) {
      if (List()->textAt(i) == text) List()->setCurrentRow(i);
    }
  }
  // Opens the list editor as the configuration dialog's buttons do.
  void OpenEditor(const char* table) {
    configWindows.config.load();
    if (table == std::string_view("Sayings")) {
      configWindows.config.quipDBClick();
    } else if (table == std::string_view("Personal")) {
      configWindows.config.personalDBClick();
    } else {
      glim::run.EditTable = QString::fromLatin1(table);
      configWindows.dbForm.unload();
      configWindows.dbForm.load();
    }
  }
};

}  // namespace fixture
