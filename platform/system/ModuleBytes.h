// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random access to a module's bytes, for reading the headers of a file that
// may be damaged or hostile: every read is checked against the file's size,
// and the bytes and the time spent on one file are bounded, so that no
// offset, size or loop in its headers makes the reader read much or long.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <optional>

namespace platform {

class ModuleBytes {
 public:
  static constexpr qint64 kByteBudget = 1 << 20;
  static constexpr qint64 kTimeBudgetMs = 500;

  // The bytes of an open file, or of a buffer (tests, a head already read).
  explicit ModuleBytes(QFile& file);
  explicit ModuleBytes(const QByteArray& bytes);

  qint64 size() const { return size_; }
  // count bytes from offset; nullopt when they lie outside the file, when
  // the budget is spent or when the file cannot be read.
  std::optional<QByteArray> read(qint64 offset, qint64 count);
  // Little-endian numbers, with read's rules.
  std::optional<quint32> word(qint64 offset);
  std::optional<quint32> dword(qint64 offset);

 private:
  QFile* file_ = nullptr;
  QByteArray bytes_;
  qint64 size_ = 0;
  qint64 spent_ = 0;
  QElapsedTimer clock_;
};

}  // namespace platform
