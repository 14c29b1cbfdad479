// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of every registered window fits its control, measured with
// the font the control really gets: every pixel of a label's text within the
// label (wrapped where the label wraps), a button's caption within the
// button's face, a line of typed text within a text box's height. The texts the windows' code puts
// in a control at run time are measured as well.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include "main/ModuleWindows.h"
#include "main/Shared.h"
#include "platform/FakeServices.h"
#include "platform/window/DataControl.h"
#include "platform/window/Twips.h"
#include "tests/support/DriveFixture.h"

namespace {

// Ascenders, descenders and accents: what a line of typed text may hold.
const QString kTypedLine = QStringLiteral("\u00C9gjpqy|");

QString withoutMnemonic(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\u0001"));
  text.remove(QLatin1Char('&'));
  return text.replace(QChar(u'\u0001'), QLatin1Char('&'));
}

// Empty when what a caption needs fits the room it has, else both.
QString sizeMisfit(QSize need, QSize room) {
  if (need.width() <= room.width() && need.height() <= room.height()) return {};
  return QStringLiteral("needs %1 x %2 px, has %3 x %4")
      .arg(need.width())
      .arg(need.height())
      .arg(room.width())
      .arg(room.height());
}

// Where the ink of a text falls when a label of the given size draws it: the
// rows and columns that hold a pixel of it, relative to the label, wherever
// they are, inside the label or beyond its edges.
QRect inkOf(const QLabel* label, int flags, QSize size, const QString& text) {
  constexpr int kMargin = 512;
  QImage image(size + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(qRound(label->logicalDpiX() / 0.0254));
  image.setDotsPerMeterY(qRound(label->logicalDpiY() / 0.0254));
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(label->font());
  painter.setPen(Qt::black);
  painter.drawText(QRect(QPoint(kMargin, kMargin), size), flags | Qt::TextDontClip, text);
  painter.end();
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) != 0) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink.translated(-kMargin, -kMargin);
}

// Empty when every pixel of the text falls inside the label, else the room
// the text needs and the room it has.
QString labelMisfit(const QLabel* label, const QString& text) {
  if (text.isEmpty()) return {};
  const QRect room = label->contentsRect();
  int flags = Qt::TextShowMnemonic | static_cast<int>(label->alignment());
  if (label->wordWrap()) flags |= Qt::TextWordWrap;
  const QRect ink = inkOf(label, flags, room.size(), text);
  if (QRect(QPoint(0, 0), room.size()).contains(ink)) return {};
  return QStringLiteral("its ink covers x %1..%2, y %3..%4; the label is %5 x %6 px")
      .arg(ink.left())
      .arg(ink.right())
      .arg(ink.top())
      .arg(ink.bottom())
      .arg(room.width())
      .arg(room.height());
}

QString pushButtonMisfit(QPushButton* button, const QString& text) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = text;
  const QRect face = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  const QFontMetrics metrics = button->fontMetrics();
  return sizeMisfit({metrics.horizontalAdvance(withoutMnemonic(text)), metrics.height()}, face.size());
}

QString lineEditMisfit(QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  const QRect room =
      box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).marginsRemoved(box->textMargins());
  const int need = box->fontMetrics().boundingRect(kTypedLine).height();
  if (need <= room.height()) return {};
  return QStringLiteral("a line of text needs %1 px, has %2").arg(need).arg(room.height());
}

QString plainTextMisfit(QPlainTextEdit* box) {
  const int need = box->fontMetrics().lineSpacing() + 2 * static_cast<int>(box->document()->documentMargin());
  if (need <= box->viewport()->height()) return {};
  return QStringLiteral("a line of text needs %1 px, has %2").arg(need).arg(box->viewport()->height());
}

// A check box or an option button: its caption within the room the style
// leaves beside the indicator, and the indicator within the control.
QString indicatorButtonMisfit(QAbstractButton* button, const QString& text) {
  const bool option = qobject_cast<QRadioButton*>(button) != nullptr;
  QStyleOptionButton style;
  style.initFrom(button);
  style.text = text;
  const QRect room = button->style()->subElementRect(
      option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &style, button);
  const QRect indicator = button->style()->subElementRect(
      option ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &style, button);
  if (!button->rect().contains(indicator)) return QStringLiteral("its indicator does not fit");
  const QFontMetrics metrics = button->fontMetrics();
  return sizeMisfit({metrics.horizontalAdvance(withoutMnemonic(text)), metrics.height()}, room.size());
}

QString captionMisfit(QWidget* widget, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return labelMisfit(label, text);
  if (auto* button = qobject_cast<QPushButton*>(widget)) return pushButtonMisfit(button, text);
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return lineEditMisfit(box);
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return plainTextMisfit(box);
  if (auto* data = qobject_cast<platform::DataControl*>(widget)) return labelMisfit(data->findChild<QLabel*>(), text);
  if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
    return indicatorButtonMisfit(static_cast<QAbstractButton*>(widget), text);
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
    return lineEditMisfit(combo->lineEdit());
  }
  // A kind of control this check cannot measure yet must not pass unseen.
  if (text.isEmpty()) return {};
  return QStringLiteral("no rule here measures a %1").arg(QString::fromLatin1(widget->metaObject()->className()));
}

// Every window the module registers, on a drive of its own.
class CaptionFitTest : public ::testing::Test {
 protected:
  CaptionFitTest() : fakes(platform::installFakes()) {
    glim::resetShared();
    glim::run.DataDir = QStringLiteral("C:\\GLIMMER");
  }

  fixture::Drive drive;
  platform::Fakes& fakes;
  glim::ModuleWindows windows;
};

TEST_F(CaptionFitTest, EveryCaptionOfEveryWindowFitsItsControl) {
  ASSERT_EQ(platform::logicalDpiX(), 96);
  const std::vector<platform::Form*> forms = platform::registeredForms();
  ASSERT_FALSE(forms.empty());
  QStringList misfits;
  for (platform::Form* form : forms) {
    form->load();
    for (const platform::ControlDesign& design : form->controlDesigns()) {
      // An auto-sized label takes the size of whatever it shows, and so does a
      // menu; a timer shows nothing.
      const bool sizesItself = design.autoSize || design.kind == platform::ControlKind::Menu;
      if (design.kind == platform::ControlKind::Timer || sizesItself) continue;
      QWidget* widget = form->controlWidget(design.name);
      QStringList texts = design.runTimeCaptions;
      texts.prepend(design.caption);
      for (const QString& text : texts) {
        const QString misfit = captionMisfit(widget, text);
        if (!misfit.isEmpty()) {
          misfits << QStringLiteral("%1.%2 \"%3\": %4").arg(form->name(), design.name, text, misfit);
        }
      }
    }
    form->unload();
  }
  EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
