#pragma once
// A window test with the configuration windows registered and, while the
// configuration dialog is not part of the build, a stand-in for it with its
// two text boxes.
#include <QStringList>
#include <memory>

#include "config/Windows.h"
#include "platform/window/Controls.h"
#include "store/RecordSet.h"
#include "tests/saver/StandInForms.h"
#include "tests/support/WindowFixture.h"

namespace fixture {

class EditorTest : public WindowTest {
 protected:
  EditorTest() {
    UseDrive();
    if (Registered(QStringLiteral("Config"))) return;
    const auto textBox = [](const char* name, int left) {
      return platform::ControlDesign{.name = QString::fromLatin1(name), .kind = platform::ControlKind::TextBox,
                                     .left = left, .top = 600, .width = 2295, .height = 1095, .maxLength = 120,
                                     .multiLine = true};
    };
    configStandIn = std::make_unique<StandInForm>(QStringLiteral("Config"),
                                                  std::vector{textBox("Text1", 240), textBox("Text2", 2760)});
    platform::registerForm(*configStandIn);
  }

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
  platform::ListBox* List() { return config.dbForm.control<platform::ListBox>(QStringLiteral("List1")); }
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
  // Opens the list editor as the configuration dialog does.
  void OpenEditor(const char* table) {
    glim::run.EditTable = QString::fromLatin1(table);
    config.dbForm.unload();
    config.dbForm.load();
  }
  // The messages shown since the last call.
  std::vector<platform::ShownMessage> Shown() { return std::exchange(fakes.messageBoxes->shown, {}); }

  glim::ConfigWindows config;
  std::unique_ptr<StandInForm> configStandIn;
};

}  // namespace fixture
