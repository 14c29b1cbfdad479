// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text box's length limit counts what a person sees as one character: a
// grapheme cluster, such as a letter with its accents, an emoji with its skin
// tone, a flag or a family joined by zero-width joiners. A limit never cuts
// one in two, so no half of a surrogate pair is ever stored.
#include <QString>

namespace platform {

// The characters of a text as a person counts them; a line break is one.
int characterCount(const QString& text);

// What a box with that limit takes of `inserted` typed or pasted in place of
// text.mid(from, to - from): its longest start, whole characters only, with
// which the box holds at most `limit` characters, or no more than it held
// before, so that a longer text the program put there can still be edited.
// A limit of 0 or less is none.
QString fitInsertion(const QString& text, int from, int to, const QString& inserted, int limit);

}  // namespace platform
