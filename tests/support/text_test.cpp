/*
 * Checks the fitting, trimming and reading of text, and that a struct of field types has the byte
 * layout of a record.
 */
#include "support/text.h"

#include <gtest/gtest.h>

#include "support/fields.h"

namespace qta {
namespace {

TEST(Text, FitsAnyLengthToAWidth) {
  EXPECT_EQ(padded("ABC", 2), "AB");
  EXPECT_EQ(right_aligned("7", 3), "  7");
  EXPECT_EQ(centred("AB", 5), " AB  ");
  EXPECT_EQ(centred("ABCDEF", 3), "ABC");
  EXPECT_EQ(zero_padded(1234, 2), "34");
  EXPECT_EQ(trimmed("   "), "");
  EXPECT_EQ(trimmed(" A B "), "A B");
}

TEST(Text, ReadsALeadingNumber) {
  const std::pair<const char*, int> cases[] = {
      {" -12x", -12}, {"+07", 7}, {"  ", 0}, {"x1", 0}, {"99999999999", 0}};
  for (auto [text, number] : cases) EXPECT_EQ(leading_number(text), number) << text;
}

TEST(Fields, LieInARecordAsOnTheDisk) {
  struct Sample {
    Text<3> name;
    Int16 count;
    Text<2> unused;
  };
  // Six bytes fill a seven-byte record, and the missing one comes out as a blank. The count 01 02
  // has its low byte first, 0x0201, so adding 1 gives 02 02.
  auto sample = record_from<Sample>("ABC\x01\x02\xFF");
  sample.name = "Z";
  sample.count += 1;
  EXPECT_EQ(bytes_of(sample), "Z  \x02\x02\xFF ");
  EXPECT_TRUE(sample.name == "Z");
}

}  // namespace
}  // namespace qta
