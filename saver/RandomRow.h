// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace glim {

// Draws a row of a table through its "RecNum" index: a random number from 1
// to the row count, drawn again when no row carries it, and returns the row's
// field. Gives up (nullopt) at an empty table or after a bounded number of
// draws, so that gaps or a broken data file cannot make it loop for ever.
// onError runs at most once per call, at the first failing draw.
std::optional<QString> DrawRandomRow(const QString& table, const QString& field,
                                     const std::function<void()>& onError = {});

}  // namespace glim
