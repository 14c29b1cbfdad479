// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakeWindowSystem.h"

#include "platform/FakeScript.h"

namespace platform {

void FakeWindowSystem::adopt(QWidget* window, WindowRole role) { roles[nameOf(window)] = role; }

WindowRole FakeWindowSystem::roleOf(QWidget* window) {
  const auto found = roles.find(nameOf(window));
  return found == roles.end() ? WindowRole::Managed : found->second;
}


void FakeWindowSystem::makeTopmost(QWidget* window) { topmost.push_back(nameOf(window)); }

void FakeWindowSystem::setSysModal(QWidget* window) { sysModal.push_back(nameOf(window)); }

void FakeWindowSystem::activate(QWidget* window) { activated.push_back(nameOf(window)); }

}  // namespace platform
