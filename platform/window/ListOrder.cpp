#include "platform/window/ListOrder.h"

#include <QCollator>
#include <QLocale>

namespace platform {

namespace {

// In the "C" locale the letters would go by their code, so the order is then
// the English one.
const QCollator& listOrder() {
  static const QCollator order = [] {
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
  }();
  return order;
}

}  // namespace

int compareInListOrder(const QString& a, const QString& b) { return listOrder().compare(a, b); }

int placeInListOrder(int count, const std::function<QString(int)>& textAt, const QString& text) {
  int low = 0;
  for (int high = count; low < high;) {
    const int middle = (low + high) / 2;
    if (compareInListOrder(textAt(middle), text) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace platform
