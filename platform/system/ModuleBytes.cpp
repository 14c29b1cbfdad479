// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/ModuleBytes.h"

namespace platform {

ModuleBytes::ModuleBytes(QFile& file) : file_(&file), size_(file.size()) { clock_.start(); }

ModuleBytes::ModuleBytes(const QByteArray& bytes) : bytes_(bytes), size_(bytes.size()) { clock_.start(); }

std::optional<QByteArray> ModuleBytes::read(qint64 offset, qint64 count) {
  if (offset < 0 || count < 0 || offset > size_ || count > size_ - offset) return std::nullopt;
  if (count > kByteBudget - spent_ || clock_.elapsed() > kTimeBudgetMs) return std::nullopt;
  spent_ += count;
  if (!file_) return bytes_.mid(offset, count);
  if (!file_->seek(offset)) return std::nullopt;
  QByteArray piece = file_->read(count);
  if (piece.size() != count) return std::nullopt;
  return piece;
}

std::optional<quint32> ModuleBytes::word(qint64 offset) {
  const std::optional<QByteArray> piece = read(offset, 2);
  if (!piece) return std::nullopt;
  const auto* b = reinterpret_cast<const uchar*>(piece->constData());
  return quint32(b[0]) | quint32(b[1]) << 8;
}

std::optional<quint32> ModuleBytes::dword(qint64 offset) {
  const std::optional<QByteArray> piece = read(offset, 4);
  if (!piece) return std::nullopt;
  const auto* b = reinterpret_cast<const uchar*>(piece->constData());
  return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

}  // namespace platform
