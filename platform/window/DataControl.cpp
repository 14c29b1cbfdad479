// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/DataControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QToolButton>

#include "platform/window/Dispatch.h"
#include "platform/Services.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"

namespace platform {

namespace {

QString textOf(const QWidget* box) {
  if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
  return static_cast<const QPlainTextEdit*>(box)->toPlainText();
}

void present(QWidget* box, const QString& text, bool editable) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->setText(text);
    line->setReadOnly(!editable);
    return;
  }
  auto* plain = static_cast<QPlainTextEdit*>(box);
  plain->setPlainText(text);
  plain->setReadOnly(!editable);
}

}  // namespace

DataControl::DataControl(QWidget* parent) : QWidget(parent), caption_(new QLabel(this)) {
  caption_->setTextFormat(Qt::PlainText);
  caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  caption_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  addButton(QStringLiteral("First"), QStringLiteral("|\u25C0"), &DataControl::firstClicked);
  addButton(QStringLiteral("Previous"), QStringLiteral("\u25C0"), &DataControl::previousClicked);
  addButton(QStringLiteral("Next"), QStringLiteral("\u25B6"), &DataControl::nextClicked);
  addButton(QStringLiteral("Last"), QStringLiteral("\u25B6|"), &DataControl::lastClicked);
}

DataControl::~DataControl() { close(); }

void DataControl::addButton(const QString& name, const QString& text, void (DataControl::*step)()) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  // The bar is no stop in the window's tab order.
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QToolButton::clicked, this, [this, step] {
    guarded([&] {
      try {
        (this->*step)();
      } catch (const store::WriteError&) {
        reportWriteFailure();
      }
    });
  });
  buttons_.push_back(button);
}

void DataControl::setCaption(const QString& caption) { caption_->setText(caption); }

QString DataControl::caption() const { return caption_->text(); }

void DataControl::bind(QWidget* textBox, const QString& field) {
  bindings_.push_back({textBox, field, textOf(textBox)});
  display();
}

void DataControl::close() {
  rows_.reset();
  db_.reset();
}

void DataControl::refresh() {
  close();
  try {
    db_ = std::make_unique<store::Database>(store::Database::open(databaseName_));
    rows_ = std::make_unique<store::RecordSet>(*db_, recordSource_);
    display();
    failureReported_ = false;
  } catch (const store::Error& error) {
    close();
    display();
    reportOpenFailure(QString::fromUtf8(error.what()));
  }
}

void DataControl::reportOpenFailure(const QString& reason) {
  if (failureReported_) return;
  failureReported_ = true;
  services().beeper->beep();
  services().messageBoxes->show(
      QStringLiteral("The table %1 of %2 can not be opened.\n%3").arg(recordSource_, databaseName_, reason),
      MB_OK | MB_ICONSTOP, QStringLiteral("Uh oh!"));
}

void DataControl::display() {
  const bool current = rows_ && rows_->hasCurrent();
  for (Binding& binding : bindings_) {
    if (!binding.box) continue;
    present(binding.box, current ? store::toText(rows_->field(binding.field)) : QString(), current);
    binding.shown = textOf(binding.box);
  }
}

void DataControl::updateRecord() {
  std::vector<Binding*> edited;
  for (Binding& binding : bindings_) {
    if (binding.box && textOf(binding.box) != binding.shown) edited.push_back(&binding);
  }
  if (edited.empty()) return;
  store::RecordSet& rows = recordset();
  rows.edit();
  bool anySet = false;
  for (Binding* binding : edited) {
    const QString text = textOf(binding->box);
    try {
      rows.setField(binding->field, text);
      binding->shown = text;
      anySet = true;
    } catch (const store::ValueError& refused) {
      present(binding->box, binding->shown, true);
      reportRefused(binding->field, QString::fromUtf8(refused.what()));
    }
  }
  if (anySet) {
    rows.update();
  } else {
    rows.cancelUpdate();
  }
}

void DataControl::reportWriteFailure() {
  services().beeper->beep();
  services().messageBoxes->show(
      QStringLiteral("Sorry, but the changes could not be stored:\n%1 can not be written.").arg(databaseName_),
      MB_OK | MB_ICONSTOP, QStringLiteral("Uh oh!"));
}

// The box shows the stored value again, and the other edits of the row are
// written as usual.
void DataControl::reportRefused(const QString& field, const QString& reason) {
  services().beeper->beep();
  services().messageBoxes->show(
      QStringLiteral("Sorry, but %1.\nThe %2 box keeps the value it had.").arg(reason, field),
      MB_OK | MB_ICONEXCLAMATION, QStringLiteral("Oops!"));
}

store::RecordSet& DataControl::recordset() {
  if (!rows_) throw store::Error("the record set of " + recordSource_.toStdString() + " is not open");
  return *rows_;
}

void DataControl::moveFirst() { moveBy(&store::RecordSet::moveFirst); }
void DataControl::movePrevious() { moveBy(&store::RecordSet::movePrevious); }
void DataControl::moveNext() { moveBy(&store::RecordSet::moveNext); }
void DataControl::moveLast() { moveBy(&store::RecordSet::moveLast); }

void DataControl::moveBy(void (store::RecordSet::*move)()) {
  updateRecord();
  (recordset().*move)();
  display();
}

void DataControl::deleteCurrent() {
  recordset().deleteRow();
  display();
}

bool DataControl::hasRows() { return rows_ && !(rows_->eof() && rows_->bof()); }

void DataControl::firstClicked() {
  if (rows_) moveFirst();
}

void DataControl::lastClicked() {
  if (rows_) moveLast();
}

void DataControl::previousClicked() {
  if (!hasRows()) return;
  if (!rows_->bof()) movePrevious();
  if (rows_->bof()) moveFirst();
}

void DataControl::nextClicked() {
  if (!hasRows()) return;
  if (!rows_->eof()) moveNext();
  if (rows_->eof()) moveLast();
}

// Square buttons, first and previous at the left end, next and last at the
// right; the caption fills the space between them.
void DataControl::resizeEvent(QResizeEvent* event) {
  const int side = height();
  const int right = width() - 2 * side;
  const int lefts[] = {0, side, right, right + side};
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setGeometry(lefts[i], 0, side, side);
  caption_->setGeometry(2 * side, 0, qMax(0, right - 2 * side), side);
  QWidget::resizeEvent(event);
}

}  // namespace platform
