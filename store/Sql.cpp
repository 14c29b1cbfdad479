// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QDateTime>
#include <string>

#include "store/Error.h"

namespace store::sql {

namespace {

const QString kStoredTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

[[noreturn]] void fail(const SQLite::Exception& e, const QString& sql) {
  throw Error(std::string(e.what()) + " (in: " + sql.toStdString() + ")");
}

bool refusesWrite(int code) {
  switch (code & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

[[noreturn]] void failWrite(const SQLite::Exception& e, const QString& sql) {
  if (!refusesWrite(e.getErrorCode())) fail(e, sql);
  throw WriteError("the data file can not be written: " + std::string(e.what()) + " (in: " + sql.toStdString() +
                   ")");
}

void bindText(SQLite::Statement& statement, int index, const QString& text) {
  statement.bind(index, text.toStdString());
}

void bindValue(SQLite::Statement& statement, int index, const QVariant& value) {
  if (value.isNull()) return statement.bind(index);
  switch (value.typeId()) {
    case QMetaType::Bool:
      return statement.bind(index, static_cast<int64_t>(value.toBool() ? -1 : 0));
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return statement.bind(index, static_cast<int64_t>(value.toLongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
      return statement.bind(index, value.toDouble());
    case QMetaType::QString:
      return bindText(statement, index, value.toString());
    case QMetaType::QDateTime:
      return bindText(statement, index, value.toDateTime().toLocalTime().toString(kStoredTimeFormat));
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
    }
    default:
      throw Error(std::string("a value of type ") + value.typeName() + " cannot be stored");
  }
}

void bindAll(SQLite::Statement& statement, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) bindValue(statement, i + 1, params.at(i));
}

QVariant columnValue(const SQLite::Column& column) {
  switch (column.getType()) {
    case SQLITE_INTEGER:
      return QVariant::fromValue<qint64>(column.getInt64());
    case SQLITE_FLOAT:
      return column.getDouble();
    case SQLITE_TEXT:
      return QString::fromUtf8(static_cast<const char*>(column.getBlob()), column.getBytes());
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    default:
      return QVariant();
  }
}

}  // namespace

QString quoted(const QString& name) {
  QString inner = name;
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

std::optional<Row> fetchOne(SQLite::Database& db, const QString& query, const QVariantList& params) {
  try {
    SQLite::Statement statement(db, query.toStdString());
    bindAll(statement, params);
    if (!statement.executeStep()) return std::nullopt;
    Row row;
    for (int i = 0; i < statement.getColumnCount(); ++i) {
      row.names.append(QString::fromUtf8(statement.getColumnName(i)));
      row.values.append(columnValue(statement.getColumn(i)));
    }
    return row;
  } catch (const SQLite::Exception& e) {
    fail(e, query);
  }
}

void forEachRow(SQLite::Database& db, const QString& query, const std::function<void(const QVariantList&)>& each) {
  try {
    SQLite::Statement statement(db, query.toStdString());
    QVariantList values;
    while (statement.executeStep()) {
      values.resize(statement.getColumnCount());
      for (int i = 0; i < values.size(); ++i) values[i] = columnValue(statement.getColumn(i));
      each(values);
    }
  } catch (const SQLite::Exception& e) {
    fail(e, query);
  }
}

QStringList columnNames(SQLite::Database& db, const QString& query) {
  try {
    SQLite::Statement statement(db, query.toStdString());
    QStringList names;
    for (int i = 0; i < statement.getColumnCount(); ++i) names.append(QString::fromUtf8(statement.getColumnName(i)));
    return names;
  } catch (const SQLite::Exception& e) {
    fail(e, query);
  }
}

int execute(SQLite::Database& db, const QString& statementText, const QVariantList& params) {
  try {
    SQLite::Statement statement(db, statementText.toStdString());
    bindAll(statement, params);
    return statement.exec();
  } catch (const SQLite::Exception& e) {
    failWrite(e, statementText);
  }
}

void executeScript(SQLite::Database& db, const QString& script) {
  try {
    db.exec(script.toStdString());
  } catch (const SQLite::Exception& e) {
    fail(e, script);
  }
}

}  // namespace store::sql
