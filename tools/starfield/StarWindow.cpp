// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/starfield/StarWindow.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>

namespace {

constexpr int kStarCount = 300;
constexpr int kFrameMs = 50;

}  // namespace

StarWindow::StarWindow(const QRect& desktop)
    : field_(desktop.size(), kStarCount, QRandomGenerator::global()->generate()) {
  setWindowTitle(QStringLiteral("Starfield"));
  setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
  // Every paint fills its own region, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::BlankCursor);
  setMouseTracking(true);
  setGeometry(desktop);
  timer_.setInterval(kFrameMs);
  connect(&timer_, &QTimer::timeout, this, &StarWindow::timerTick);
}

void StarWindow::start() {
  show();
  raise();
  activateWindow();
  timer_.start();
}

void StarWindow::timerTick() {
  for (const QRect& rect : field_.advance()) update(rect);
}

void StarWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
  field_.paint(painter);
}

void StarWindow::resizeEvent(QResizeEvent*) {
  if (size() != field_.area()) field_ = StarField(size(), kStarCount, QRandomGenerator::global()->generate());
}

void StarWindow::keyPressEvent(QKeyEvent*) { close(); }

void StarWindow::mousePressEvent(QMouseEvent*) { close(); }

void StarWindow::mouseMoveEvent(QMouseEvent* event) {
  if (pointer_.movedAway(event->globalPosition().toPoint())) close();
}
