// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/StarterQuotes.h"

namespace install {

namespace {

const char* const kQuotes[] = {
    "A journey of a thousand miles begins with a single step.",
    "Actions speak louder than words.",
    "All that glitters is not gold.",
    "An apple a day keeps the doctor away.",
    "Better late than never.",
    "Birds of a feather flock together.",
    "Don't count your chickens before they hatch.",
    "Don't put all your eggs in one basket.",
    "Early to bed and early to rise makes a man healthy, wealthy and wise.",
    "Every cloud has a silver lining.",
    "Fortune favours the bold.",
    "Great oaks from little acorns grow.",
    "Haste makes waste.",
    "Honesty is the best policy.",
    "If at first you don't succeed, try, try again.",
    "It is no use crying over spilt milk.",
    "Laughter is the best medicine.",
    "Look before you leap.",
    "Many hands make light work.",
    "Necessity is the mother of invention.",
    "No news is good news.",
    "Practice makes perfect.",
    "Rome wasn't built in a day.",
    "Still waters run deep.",
    "The early bird catches the worm.",
    "The pen is mightier than the sword.",
    "There is no place like home.",
    "Time and tide wait for no man.",
    "Two heads are better than one.",
    "Where there's a will, there's a way.",
    "You can't judge a book by its cover.",
    "A watched pot never boils.",
    "A stitch in time saves nine.",
    "A friend in need is a friend indeed.",
    "A rolling stone gathers no moss.",
    "A picture is worth a thousand words.",
    "Absence makes the heart grow fonder.",
    "Beauty is in the eye of the beholder.",
    "Easy come, easy go.",
    "Good things come to those who wait.",
    "Knowledge is power.",
    "Make hay while the sun shines.",
    "Slow and steady wins the race.",
    "The best things in life are free.",
    "There's no time like the present.",
    "Too many cooks spoil the broth.",
    "When in Rome, do as the Romans do.",
    "You can lead a horse to water, but you can't make it drink.",
    "Patience is a virtue.",
    "Old habits die hard.",
    "Every dog has its day.",
    "He who laughs last laughs best.",
    "Little strokes fell great oaks.",
    "One good turn deserves another.",
    "The grass is always greener on the other side of the fence.",
    "Where there's smoke, there's fire.",
    "Waste not, want not.",
    "A bird in the hand is worth two in the bush.",
    "Don't cross the bridge until you come to it.",
    "Silence is golden.",
    "Variety is the spice of life.",
    "Hope for the best and prepare for the worst.",
};

// Examples of what an owner leaves running, so that a new owner's first look
// at the personal messages finds an editor with entries to change.
const char* const kPersonalMessages[] = {
    "Back in five minutes.",
    "Out to lunch. Leave me a message!",
    "In a meeting until three.",
};

template <std::size_t N>
QStringList listOf(const char* const (&texts)[N]) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

}  // namespace

QStringList starterQuotes() { return listOf(kQuotes); }

QStringList starterPersonalMessages() { return listOf(kPersonalMessages); }

}  // namespace install
