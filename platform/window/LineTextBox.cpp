// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/LineTextBox.h"

#include <QValidator>

#include "platform/window/CharacterLimit.h"

namespace platform {

// Every change of the text passes the box's validator: the user's with the
// box marked modified, the program's (setText) with it unmodified.
class LineTextBox::Limit : public QValidator {
 public:
  explicit Limit(LineTextBox* box) : QValidator(box), box_(box) {}

  State validate(QString& input, int& pos) const override {
    const QString& before = box_->accepted_;
    if (!box_->isModified() || box_->limit_ <= 0 || input == before) return Acceptable;
    // The change is what lies between the common start and the common end.
    qsizetype start = 0;
    while (start < before.size() && start < input.size() && before.at(start) == input.at(start)) ++start;
    qsizetype end = 0;
    while (end < before.size() - start && end < input.size() - start &&
           before.at(before.size() - 1 - end) == input.at(input.size() - 1 - end))
      ++end;
    const QString inserted = input.mid(start, input.size() - start - end);
    const QString kept = fitInsertion(before, static_cast<int>(start), static_cast<int>(before.size() - end),
                                      inserted, box_->limit_);
    if (kept == inserted) return Acceptable;
    if (kept.isEmpty() && input.size() > before.size()) return Invalid;
    input = before.left(start) + kept + before.mid(before.size() - end);
    pos = static_cast<int>(start + kept.size());
    return Acceptable;
  }

 private:
  LineTextBox* box_;
};

LineTextBox::LineTextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent), accepted_(text) {
  setValidator(new Limit(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { accepted_ = now; });
}

void LineTextBox::setCharacterLimit(int limit) { limit_ = limit; }

}  // namespace platform
