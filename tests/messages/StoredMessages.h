// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the Messages table of a test drive, in their natural order, read
// through a connection of their own: what another process would find.
#include <QList>
#include <ostream>

#include "store/RecordSet.h"
#include "tests/support/DriveFixture.h"

namespace fixture {

inline QList<Message> StoredMessages(const Drive& drive) {
  store::Database db = drive.db();
  store::RecordSet rows = db.openRecordset(QStringLiteral("Messages"));
  QList<Message> found;
  for (; !rows.eof(); rows.moveNext()) {
    found.append({store::toText(rows.field(QStringLiteral("From"))), store::toText(rows.field(QStringLiteral("When"))),
                  store::toText(rows.field(QStringLiteral("Message")))});
  }
  return found;
}

inline bool operator==(const Message& a, const Message& b) {
  return a.From == b.From && a.When == b.When && a.Message == b.Message;
}

inline void PrintTo(const Message& m, std::ostream* out) {
  *out << "{" << m.From.toStdString() << " | " << m.When.toStdString() << " | " << m.Message.left(40).toStdString()
       << (m.Message.size() > 40 ? "..." : "") << "}";
}

}  // namespace fixture
