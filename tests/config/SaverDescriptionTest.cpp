// The description a module carries: both marker forms, "Screen Saver.", the
// file name, and a text with no NUL after it.
#include <gtest/gtest.h>

#include "config/SaverDescription.h"

namespace {

// The literal's bytes, NULs included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}

TEST(SaverDescriptionTest, FindsTheTextAfterTheFirstMarkerThatOccurs) {
  const struct {
    QByteArray bytes;
    const char* expected;
  } cases[] = {
      {Bytes("MZ\0\0SCRNSAVE:Flying Windows\0more"), "Flying Windows"},
      {Bytes("xxSCRNSAVE : Marquee Display \0"), "Marquee Display"},
      {Bytes("SCRNSAVE :   :Spaced\0"), ":Spaced"},
      {Bytes("SCRNSAVE :Tight\0"), "Tight"},
      {Bytes("SCRNSAVE : first\0SCRNSAVE:second\0"), "second"},
      {Bytes("SCRNSAVE:  \0"), ""},
      {Bytes("Mystify Screen Saver. Shapes in motion \0"), "Shapes in motion"},
      {Bytes("Screen Saver.Stars\0SCRNSAVE:Starfield\0"), "Starfield"},
      {Bytes("SCRNSAVE:Lines\r\nnext line"), "Lines"},
      {Bytes("SCRNSAVE:Newline\nrest"), "Newline"},
      {Bytes("SCRNSAVE: To the end "), "To the end"},
      {Bytes("Screen Saver.Open ended"), "Open ended"},
      {Bytes("scrnsave:lower\0"), "NAME"},
      {QByteArray(), "NAME"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glim::FindDescription(c.bytes, QStringLiteral("NAME.SCR")), QString::fromLatin1(c.expected))
        << c.bytes.toStdString();
  }
  EXPECT_EQ(glim::FindDescription(QByteArray("nothing"), QStringLiteral(" Odd name .SCR")),
            QStringLiteral("Odd name"));
}

}  // namespace
