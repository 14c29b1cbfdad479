// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/SaverXml.h"

#include <QFile>
#include <QXmlStreamReader>

namespace install {

namespace {

// The label of the document's first element when it is a <screensaver>.
std::optional<QString> labelOf(QXmlStreamReader& reader) {
  if (reader.name() != QLatin1String("screensaver")) return std::nullopt;
  const QXmlStreamAttributes attributes = reader.attributes();
  if (!attributes.hasAttribute(QLatin1String("_label"))) return std::nullopt;
  return attributes.value(QLatin1String("_label")).toString();
}

}  // namespace

SaverLabel readSaverLabel(const QString& xmlPath) {
  QFile file(xmlPath);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, QStringLiteral("cannot read: ") + file.errorString()};
  QXmlStreamReader reader(&file);
  std::optional<QString> label;
  bool first = true;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (first) label = labelOf(reader);
    first = false;
  }
  if (reader.hasError()) {
    return {std::nullopt, QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString())};
  }
  if (!label) return {std::nullopt, QStringLiteral("no <screensaver> element with a _label")};
  return {label, QString()};
}

}  // namespace install
