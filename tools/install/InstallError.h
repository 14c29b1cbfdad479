// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

namespace install {

// A step of the installation that could not be done; the text says what and why.
class InstallError : public std::runtime_error {
 public:
  explicit InstallError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

}  // namespace install
