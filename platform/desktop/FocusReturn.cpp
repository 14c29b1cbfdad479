#include "platform/desktop/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace platform {

namespace {

// A frame or a dialog; not a menu, a list that drops down or a tooltip.
bool isTopLevelWindow(QObject* object) {
  if (!object->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(object);
  return widget->isWindow() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

}  // namespace

FocusReturn::FocusReturn(std::function<WindowRole(QWidget*)> roleOf) : roleOf_(std::move(roleOf)) {}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A window the window manager minimises is hidden without closing.
  if ((type == QEvent::Show || (type == QEvent::Hide && !event->spontaneous())) && isTopLevelWindow(watched)) {
    auto* window = static_cast<QWidget*>(watched);
    type == QEvent::Show ? shown(window) : hidden(window);
  }
  return false;
}

void FocusReturn::shown(QWidget* window) {
  std::erase_if(openers_, [window](const auto& entry) { return !entry.first || entry.first == window; });
  QWidget* active = QApplication::activeWindow();
  if (active && active != window) openers_.emplace_back(window, active);
}

void FocusReturn::hidden(QWidget* window) {
  QWidget* active = QApplication::activeWindow();
  if (active && active != window) return;
  QWidget* opener = openerOf(window);
  if (!opener || roleOf_(opener) != WindowRole::Managed || saverWindowShown()) return;
  opener->raise();
  opener->activateWindow();
}

QWidget* FocusReturn::openerOf(QWidget* window) {
  std::vector<QWidget*> seen{window};
  for (QWidget* current = window;;) {
    auto found = std::find_if(openers_.begin(), openers_.end(),
                              [current](const auto& entry) { return entry.first == current; });
    if (found == openers_.end() || !found->second) return nullptr;
    current = found->second;
    if (std::find(seen.begin(), seen.end(), current) != seen.end()) return nullptr;
    if (current->isVisible()) return current;
    seen.push_back(current);
  }
}

bool FocusReturn::saverWindowShown() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(),
                     [this](QWidget* window) { return window->isVisible() && runsTheSaver(roleOf_(window)); });
}

}  // namespace platform
