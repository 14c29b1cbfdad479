// SPDX-License-Identifier: GPL-3.0-or-later
// The data control: its bar, the record set it opens after the load handler,
// the bound boxes, edits written back before moves, and open failures.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <stdexcept>

#include "platform/window/DataControl.h"
#include "platform/FakeServices.h"
#include "store/Error.h"
#include "store/RecordSet.h"
#include "tests/platform_ui/TestForm.h"
#include "tests/support/DriveFixture.h"

namespace {

using platform::ControlKind;
using platform::DataControl;
using uitest::control;
using uitest::TestForm;

const QString kCaption = QStringLiteral("                 Page Through Messages");

std::vector<platform::ControlDesign> boundControls(const char* table = "Messages") {
  auto data = control("Data1", ControlKind::Data, 360, 4320, 5415, 270);
  data.caption = kCaption;
  data.recordSource = QString::fromLatin1(table);
  auto from = control("FromText", ControlKind::TextBox, 120, 120, 3735, 285);
  from.dataSource = QStringLiteral("Data1");
  from.dataField = QStringLiteral("From");
  auto message = control("Message", ControlKind::TextBox, 120, 600, 5415, 2895);
  message.multiLine = true;
  message.dataSource = QStringLiteral("Data1");
  message.dataField = QStringLiteral("Message");
  return {from, message, data};
}

class DataControlTest : public ::testing::Test {
 protected:
  DataControlTest() {
    drive.messages({{QStringLiteral("Ann"), QStringLiteral("2024-07-01 09:05:07"), QStringLiteral("one")},
                    {QStringLiteral("Bob"), QStringLiteral("2024-07-02 10:00:00"), QStringLiteral("two\nlines")},
                    {QStringLiteral("Cy"), QStringLiteral("2024-07-03 11:00:00"), QStringLiteral("three")}});
    form.onLoad = [this] { data().setDatabaseName(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB")); };
  }
  DataControl& data() { return *form.control<DataControl>(QStringLiteral("Data1")); }
  QString from() { return form.caption(QStringLiteral("FromText")); }
  QString message() { return form.caption(QStringLiteral("Message")); }
  bool readOnly() {
    return form.control<QLineEdit>(QStringLiteral("FromText"))->isReadOnly() &&
           form.control<QPlainTextEdit>(QStringLiteral("Message"))->isReadOnly();
  }
  void bar(const char* button) { data().findChild<QToolButton*>(QString::fromLatin1(button))->click(); }
  QVariant stored(int row, const char* field) {
    store::Database db = drive.db();
    store::RecordSet rows = db.openRecordset(QStringLiteral("Messages"));
    for (int i = 0; i < row; ++i) rows.moveNext();
    return rows.field(QString::fromLatin1(field));
  }

  fixture::Drive drive;
  platform::Fakes& fakes = platform::installFakes();
  TestForm form{boundControls()};
};

TEST_F(DataControlTest, TheBarKeepsItsCaptionAndItsButtonsTakeNoFocus) {
  form.show();
  EXPECT_EQ(form.caption(QStringLiteral("Data1")), kCaption);
  form.setCaption(QStringLiteral("Data1"), QStringLiteral("  Other"));
  EXPECT_EQ(data().caption(), QStringLiteral("  Other"));
  EXPECT_EQ(data().recordSource(), QStringLiteral("Messages"));
  for (const char* name : {"First", "Previous", "Next", "Last"}) {
    auto* button = data().findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_TRUE(data().rect().contains(button->geometry())) << name;
  }
}

TEST_F(DataControlTest, TheRecordSetOpensAfterTheLoadHandlerOnTheFirstRow) {
  form.load();
  EXPECT_TRUE(data().isOpen());
  EXPECT_EQ(from(), QStringLiteral("Ann"));
  EXPECT_EQ(message(), QStringLiteral("one"));
  EXPECT_FALSE(readOnly());
}

TEST_F(DataControlTest, TheBarMovesAndStaysOnTheFirstOrLastRow) {
  form.load();
  const std::pair<const char*, const char*> steps[] = {{"Next", "Bob"},     {"Next", "Cy"},   {"Next", "Cy"},
                                                       {"Previous", "Bob"}, {"First", "Ann"}, {"Previous", "Ann"},
                                                       {"Last", "Cy"}};
  for (const auto& [button, expected] : steps) {
    bar(button);
    EXPECT_EQ(from(), QString::fromLatin1(expected)) << button;
  }
  EXPECT_EQ(message(), QStringLiteral("three"));
  data().moveNext();
  EXPECT_TRUE(data().recordset().eof()) << "the record set's own moves go past the end";
  EXPECT_THROW(data().moveNext(), store::Error);
}

TEST_F(DataControlTest, EditsAreWrittenBackBeforeEveryMoveAndOnlyWhenMade) {
  form.load();
  {
    store::Database db = drive.db();
    store::RecordSet rows = db.openRecordset(QStringLiteral("Messages"));
    rows.moveNext();
    rows.edit();
    rows.setField(QStringLiteral("From"), QVariant());
    rows.update();
  }
  form.setCaption(QStringLiteral("Message"), QStringLiteral("one, edited"));
  data().moveNext();
  EXPECT_EQ(stored(0, "Message"), QStringLiteral("one, edited"));
  EXPECT_EQ(stored(0, "From"), QStringLiteral("Ann")) << "the field left alone";
  EXPECT_EQ(from(), QString()) << "a Null shows empty";

  data().moveLast();
  data().updateRecord();
  EXPECT_TRUE(stored(1, "From").isNull()) << "a row only looked at is not written";

  form.setCaption(QStringLiteral("FromText"), QStringLiteral("Cyd"));
  data().updateRecord();
  EXPECT_EQ(stored(2, "From"), QStringLiteral("Cyd"));
}

TEST_F(DataControlTest, WithoutACurrentRowTheBoxesAreEmptyAndReadOnly) {
  form.load();
  data().moveLast();
  data().deleteCurrent();
  EXPECT_EQ(from(), QString());
  EXPECT_TRUE(readOnly());
  EXPECT_THROW(data().deleteCurrent(), store::Error);
  data().moveNext();
  EXPECT_TRUE(data().recordset().eof());
  EXPECT_TRUE(readOnly());
  data().movePrevious();
  EXPECT_EQ(from(), QStringLiteral("Bob"));
  EXPECT_FALSE(readOnly());

  drive.messages({});
  data().refresh();
  EXPECT_EQ(from(), QString());
  EXPECT_TRUE(readOnly());
  for (const char* button : {"First", "Previous", "Next", "Last"}) bar(button);
  EXPECT_TRUE(fakes.messageBoxes->shown.empty()) << "the bar does nothing on an empty table";
}

// A failed write is reported once by the caller; the edit is given up rather
// than tried again at every move or activation.
TEST_F(DataControlTest, AWriteThatFailsIsThrownOnce) {
  form.load();
  form.setCaption(QStringLiteral("Message"), QStringLiteral("edited"));
  drive.messages({});
  EXPECT_THROW(data().moveNext(), store::Error);
  EXPECT_NO_THROW(data().updateRecord());
}

TEST_F(DataControlTest, AnOpenFailureIsReportedOnceUntilAnOpenSucceeds) {
  TestForm missing(boundControls("NoSuchTable"), uitest::sized(), QStringLiteral("Missing"));
  missing.onLoad = [&missing] {
    missing.control<DataControl>(QStringLiteral("Data1"))->setDatabaseName(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"));
  };
  missing.load();
  auto& bar = *missing.control<DataControl>(QStringLiteral("Data1"));
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_EQ(fakes.messageBoxes->shown[0].flags, platform::MB_OK | platform::MB_ICONSTOP);
  EXPECT_TRUE(fakes.messageBoxes->shown[0].text.contains(QStringLiteral("NoSuchTable")));
  EXPECT_EQ(fakes.beeper->count, 1);
  EXPECT_FALSE(bar.isOpen());
  EXPECT_THROW(bar.recordset(), store::Error);
  EXPECT_TRUE(missing.control<QLineEdit>(QStringLiteral("FromText"))->isReadOnly());

  bar.refresh();
  EXPECT_EQ(fakes.messageBoxes->shown.size(), 1u) << "the same failure again is not reported again";
  bar.setRecordSource(QStringLiteral("Messages"));
  bar.refresh();
  EXPECT_TRUE(bar.isOpen());
  EXPECT_EQ(missing.caption(QStringLiteral("FromText")), QStringLiteral("Ann"));
  bar.setRecordSource(QStringLiteral("NoSuchTable"));
  bar.refresh();
  EXPECT_EQ(fakes.messageBoxes->shown.size(), 2u) << "a failure after a success is reported";
}

TEST_F(DataControlTest, ABoxBoundToAnythingButADataControlIsADesignError) {
  auto controls = boundControls();
  controls[0].dataSource = QStringLiteral("Message");
  TestForm wrong(controls, uitest::sized(), QStringLiteral("Wrong"));
  EXPECT_THROW(wrong.load(), std::logic_error);
}

}  // namespace
