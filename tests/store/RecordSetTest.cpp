// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"
#include "tests/support/DriveFixture.h"

namespace {

const QString kSayings = QStringLiteral("Sayings");
const QString kSaying = QStringLiteral("Saying");
const QString kRecNum = QStringLiteral("RecNum");

QString saying(store::RecordSet& rows) { return store::toText(rows.field(kSaying)); }

// The Saying of every row from the current one to the end, moving forward
// (or backward); "<null>" for a Null.
QStringList walk(store::RecordSet& rows, bool forward = true) {
  QStringList seen;
  while (rows.hasCurrent()) {
    const QVariant value = rows.field(kSaying);
    seen.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
    forward ? rows.moveNext() : rows.movePrevious();
  }
  return seen;
}

void add(store::RecordSet& rows, const QVariant& text, int recNum) {
  rows.addNew();
  rows.setField(kSaying, text);
  rows.setField(kRecNum, recNum);
  rows.update();
}

class RecordSetTest : public ::testing::Test {
 protected:
  fixture::Drive drive;
};

TEST_F(RecordSetTest, AnEmptyTableOpensAtBothEnds) {
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  EXPECT_TRUE(rows.eof());
  EXPECT_TRUE(rows.bof());
  EXPECT_FALSE(rows.hasCurrent());
  EXPECT_EQ(rows.recordCount(), 0);
  EXPECT_THROW(rows.field(kSaying), store::Error);
  EXPECT_THROW(rows.edit(), store::Error);
  EXPECT_THROW(rows.deleteRow(), store::Error);
  EXPECT_THROW(rows.moveNext(), store::Error);
  rows.moveFirst();
  EXPECT_TRUE(rows.eof() && rows.bof());
  rows.moveLast();
  EXPECT_TRUE(rows.eof() && rows.bof());
}

TEST_F(RecordSetTest, NaturalOrderIsInsertionOrderBothWays) {
  drive.sayings({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  EXPECT_EQ(walk(rows), (QStringList{"c", "a", "b"}));
  EXPECT_TRUE(rows.eof());
  EXPECT_FALSE(rows.bof());
  EXPECT_THROW(rows.moveNext(), store::Error);
  rows.movePrevious();
  EXPECT_EQ(walk(rows, false), (QStringList{"b", "a", "c"}));
  EXPECT_TRUE(rows.bof());
  EXPECT_THROW(rows.movePrevious(), store::Error);
  rows.moveNext();
  EXPECT_EQ(saying(rows), "c");
  rows.moveLast();
  EXPECT_EQ(saying(rows), "b");
}

TEST_F(RecordSetTest, IndexOrderBreaksTiesByInsertion) {
  drive.sayings({"b", "a", "b", "a", "c"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.setIndex(kSaying);
  EXPECT_EQ(saying(rows), "b") << "setting the index keeps the current row";
  rows.moveFirst();
  QList<int> recNums;
  while (rows.hasCurrent()) {
    recNums.append(store::toInt16(rows.field(kRecNum)));
    rows.moveNext();
  }
  EXPECT_EQ(recNums, (QList<int>{2, 4, 1, 3, 5}));
  rows.moveLast();
  recNums.clear();
  while (rows.hasCurrent()) {
    recNums.append(store::toInt16(rows.field(kRecNum)));
    rows.movePrevious();
  }
  EXPECT_EQ(recNums, (QList<int>{5, 3, 1, 4, 2}));
}

TEST_F(RecordSetTest, NullKeysComeFirstInIndexOrder) {
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  add(rows, "b", 1);
  add(rows, QVariant(), 2);
  add(rows, "a", 3);
  add(rows, QVariant(), 4);
  rows.setIndex(kSaying);
  rows.moveFirst();
  EXPECT_EQ(walk(rows), (QStringList{"<null>", "<null>", "a", "b"}));
  rows.moveLast();
  EXPECT_EQ(walk(rows, false), (QStringList{"b", "a", "<null>", "<null>"}));
  rows.seek(QVariant());
  EXPECT_EQ(store::toInt16(rows.field(kRecNum)), 2);
}

TEST_F(RecordSetTest, SeekFindsTheFirstEqualKeyInIndexOrder) {
  drive.sayings({"x", "y", "x", "z"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  EXPECT_THROW(rows.seek("x"), store::Error) << "no current index";
  rows.setIndex(kSaying);
  rows.seek("x");
  ASSERT_FALSE(rows.noMatch());
  EXPECT_EQ(store::toInt16(rows.field(kRecNum)), 1);
  rows.moveNext();
  EXPECT_EQ(store::toInt16(rows.field(kRecNum)), 3) << "moves go on in index order from the row found";

  rows.setIndex(kRecNum);
  for (const QVariant& key : {QVariant(4), QVariant(QStringLiteral("4"))}) {
    rows.seek(key);
    ASSERT_FALSE(rows.noMatch()) << key.toString().toStdString();
    EXPECT_EQ(saying(rows), "z");
  }
}

TEST_F(RecordSetTest, ASeekThatMissesLeavesNoCurrentRow) {
  drive.sayings({"x"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.setIndex(kRecNum);
  rows.seek(2);
  EXPECT_TRUE(rows.noMatch());
  EXPECT_FALSE(rows.hasCurrent());
  EXPECT_THROW(rows.field(kSaying), store::Error);
  rows.seek(1);
  EXPECT_FALSE(rows.noMatch());
  EXPECT_EQ(saying(rows), "x");
}

TEST_F(RecordSetTest, NullFieldsReadAsNull) {
  drive.params({.ComboSelect = QVariant(), .QuipType = QVariant(), .StaticText = QVariant(), .Password = QVariant()});
  store::Database db = drive.db();
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  for (const char* name : {"ComboSelect", "QuipType", "StaticText", "Password"})
    EXPECT_TRUE(params.field(QString::fromLatin1(name)).isNull()) << name;
  EXPECT_EQ(store::toInt16(params.field(QStringLiteral("QuipType"))), 0);
  EXPECT_EQ(store::toText(params.field(QStringLiteral("StaticText"))), QString());
}

TEST_F(RecordSetTest, FieldNamesMatchIgnoringCaseAndUnknownOnesThrow) {
  drive.sayings({"x"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(QStringLiteral("sayings"));
  EXPECT_EQ(rows.table(), kSayings);
  EXPECT_EQ(rows.field(QStringLiteral("SAYING")).toString(), "x");
  EXPECT_THROW(rows.field(QStringLiteral("Quote")), store::Error);
  EXPECT_THROW(rows.setIndex(QStringLiteral("Quote")), store::Error);
}

TEST_F(RecordSetTest, EditAndUpdateWritesTheRowAndRereadsIt) {
  drive.sayings({"a", "b", "c"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  EXPECT_THROW(rows.update(), store::Error);
  EXPECT_THROW(rows.setField(kSaying, "z"), store::Error);
  rows.moveNext();
  rows.edit();
  rows.setField(kSaying, "z");
  EXPECT_EQ(saying(rows), "z") << "the edited value reads back before the update";
  rows.update();
  EXPECT_FALSE(rows.editPending());
  EXPECT_EQ(saying(rows), "z");
  EXPECT_EQ(store::toInt16(rows.field(kRecNum)), 2);

  store::RecordSet other = db.openRecordset(kSayings);
  EXPECT_EQ(walk(other), (QStringList{"a", "z", "c"}));
}

TEST_F(RecordSetTest, CancelledOrAbandonedEditsAreNotWritten) {
  drive.sayings({"a", "b"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.edit();
  rows.setField(kSaying, "lost");
  rows.cancelUpdate();
  EXPECT_EQ(saying(rows), "a");
  EXPECT_THROW(rows.update(), store::Error);
  rows.edit();
  rows.setField(kSaying, "lost");
  rows.moveNext();
  EXPECT_FALSE(rows.editPending()) << "a move drops the pending edit";
  store::RecordSet other = db.openRecordset(kSayings);
  EXPECT_EQ(walk(other), (QStringList{"a", "b"}));
}

TEST_F(RecordSetTest, EditingTheIndexKeyMovesTheRowInIndexOrder) {
  drive.sayings({"a", "b", "c"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.setIndex(kSaying);
  rows.edit();
  rows.setField(kSaying, "bb");
  rows.update();
  rows.moveNext();
  EXPECT_EQ(saying(rows), "c");
}

TEST_F(RecordSetTest, AddNewAndUpdateKeepsTheCurrentRow) {
  drive.sayings({"a", "b", "c"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.moveNext();
  add(rows, "d", 4);
  EXPECT_EQ(saying(rows), "b");
  EXPECT_EQ(rows.recordCount(), 4);
  rows.moveLast();
  EXPECT_EQ(saying(rows), "d");
  EXPECT_EQ(store::toInt16(rows.field(kRecNum)), 4);
}

TEST_F(RecordSetTest, AddNewToAnEmptyTable) {
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.addNew();
  EXPECT_TRUE(rows.field(kSaying).isNull()) << "a new row starts as Nulls";
  rows.setField(kSaying, "first");
  rows.update();
  EXPECT_TRUE(rows.eof() && rows.bof());
  rows.moveFirst();
  EXPECT_EQ(saying(rows), "first");
  EXPECT_TRUE(rows.field(kRecNum).isNull());
}

TEST_F(RecordSetTest, DeleteLeavesNoCurrentRowUntilAMove) {
  drive.sayings({"a", "b", "c"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.moveNext();
  rows.deleteRow();
  EXPECT_FALSE(rows.hasCurrent());
  EXPECT_FALSE(rows.eof());
  EXPECT_THROW(rows.field(kSaying), store::Error);
  EXPECT_THROW(rows.deleteRow(), store::Error);
  EXPECT_EQ(rows.recordCount(), 2);
  rows.moveNext();
  EXPECT_EQ(saying(rows), "c");
  rows.deleteRow();
  rows.moveNext();
  EXPECT_TRUE(rows.eof()) << "deleting the last row and moving on ends the table";
  rows.moveFirst();
  rows.deleteRow();
  rows.movePrevious();
  EXPECT_TRUE(rows.bof());
  EXPECT_EQ(rows.recordCount(), 0);
}

TEST_F(RecordSetTest, DeleteThenMoveNextInIndexOrder) {
  drive.sayings({"c", "a", "b", "a"});
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  rows.setIndex(kSaying);
  rows.seek("a");
  rows.deleteRow();
  rows.moveNext();
  EXPECT_EQ(store::toInt16(rows.field(kRecNum)), 4) << "the tie after the deleted row";
  rows.deleteRow();
  rows.moveNext();
  EXPECT_EQ(saying(rows), "b");
  rows.deleteRow();
  rows.movePrevious();
  EXPECT_TRUE(rows.bof());
}

TEST_F(RecordSetTest, NumberingRowsGivesOneToNInNaturalOrder) {
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  for (const auto& [text, recNum] : std::vector<std::pair<const char*, int>>{{"c", 7}, {"a", 2}, {"gone", 3}, {"b", 2}})
    add(rows, QString::fromLatin1(text), recNum);
  rows.setIndex(kSaying);
  rows.seek(QStringLiteral("gone"));
  rows.deleteRow();
  rows.seek(QStringLiteral("b"));
  rows.edit();
  rows.setField(kRecNum, 99);
  rows.numberRows(kRecNum);
  EXPECT_FALSE(rows.editPending());
  EXPECT_EQ(store::toInt16(rows.field(kRecNum)), 3) << "the current row is read again";

  store::RecordSet natural = db.openRecordset(kSayings);
  QStringList numbered;
  for (; !natural.eof(); natural.moveNext())
    numbered << saying(natural) + QString::number(store::toInt16(natural.field(kRecNum)));
  EXPECT_EQ(numbered, (QStringList{"c1", "a2", "b3"}));
}

TEST_F(RecordSetTest, ALongMessageWithLineFeedsRoundTrips) {
  QString text;
  for (int i = 0; text.size() < 3000; ++i) text += QStringLiteral("Zeile %1: grüße\n").arg(i);
  text.truncate(3000);
  drive.messages({{QStringLiteral("Anna"), QStringLiteral("2024-03-01 09:15:00"), text}});
  store::Database db = drive.db();
  store::RecordSet messages = db.openRecordset(QStringLiteral("Messages"));
  EXPECT_EQ(messages.field(QStringLiteral("Message")).toString(), text);
  EXPECT_EQ(messages.field(QStringLiteral("When")).toString(), QStringLiteral("2024-03-01 09:15:00"));
}

TEST_F(RecordSetTest, ValuesAreStoredInTheirClassicForms) {
  drive.params({.UsePassword = true, .TakeMessages = false});
  store::Database db = drive.db();
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  EXPECT_EQ(params.field(QStringLiteral("UsePassword")), QVariant::fromValue<qint64>(-1)) << "True is -1";
  EXPECT_EQ(params.field(QStringLiteral("TakeMessages")), QVariant::fromValue<qint64>(0));

  store::RecordSet messages = db.openRecordset(QStringLiteral("Messages"));
  messages.addNew();
  messages.setField(QStringLiteral("When"), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
  messages.update();
  messages.moveFirst();
  EXPECT_EQ(messages.field(QStringLiteral("When")), QVariant(QStringLiteral("2024-12-31 23:59:58")));
}

}  // namespace

namespace {

TEST_F(RecordSetTest, ATextColumnStreamsEveryRowAndReadsOneByItsRowId) {
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(kSayings);
  add(rows, QStringLiteral("second"), 2);
  add(rows, QVariant(), 1);
  add(rows, QStringLiteral("first"), 3);
  const store::TextColumn column = rows.textColumn(QStringLiteral("SAYING"));
  QStringList streamed;
  std::vector<qint64> ids;
  column.forEach([&](qint64 rowId, const QString& text) {
    ids.push_back(rowId);
    streamed << text;
  });
  EXPECT_EQ(streamed, (QStringList{"second", "", "first"})) << "natural order, Null as the empty text";
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(column.at(ids[2]), QStringLiteral("first"));
  EXPECT_EQ(column.at(ids[1]), QString());
  rows.moveFirst();
  rows.deleteRow();
  EXPECT_EQ(column.at(ids[0]), std::nullopt) << "a row that is gone";
  EXPECT_THROW(rows.textColumn(QStringLiteral("Quote")), store::Error);
}

}  // namespace
