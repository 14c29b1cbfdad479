// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of an INI file changed in its text, as Windows writes a private
// profile: the other lines keep their bytes, their order and their line
// endings, whatever layout the file has.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The mark that may open an INI file written as UTF-8; the reads pass over it.
inline const QByteArray kUtf8Signature = QByteArrayLiteral("\xEF\xBB\xBF");

// The text with key = value in the section. Section and key names compare
// ignoring case and the blanks around them, as the reads do. Every line of
// the key in that section gets the value, after its own "key=" and the
// blanks that follow; a missing key is added after the last entry of the
// section, a missing section at the end of the file after a blank line. New
// lines end as the file's first line does (a line feed when it has none).
// Empty when the entry cannot be written as one line: an empty key, a key
// with "=" or a line break, a section with "]" or a line break, a value with
// a line break.
std::optional<QByteArray> withIniEntry(const QByteArray& text, const QString& section, const QString& key,
                                       const QString& value);

}  // namespace platform
