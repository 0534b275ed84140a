/*
 * Parses a list file and the group words of a command line, and checks which patterns come out
 * once a word's arguments have replaced the placeholders.
 */
#include "archive/list_file.h"

#include <gtest/gtest.h>

namespace qta::archive {
namespace {

// front() needs at least one reference, so even an empty word must yield one; it stands for the
// entries before the first group.
std::string patterns(const ListFile& list, std::string_view word) {
  const auto entries = list.entries(parse_group_references(word).front());
  if (!entries) return "no group";
  std::string text;
  for (const ListEntry& entry : *entries)
    text += (entry.optional ? "[" + entry.pattern + "]" : entry.pattern) + " ";
  return text;
}

TEST(ListFile, GivesAGroupsEntriesWithTheArgumentsPutIn) {
  // A blank line ends a group, which leaves LOST.DAT in none, and reading stops at \x1A.
  const ListFile list(
      "TOP.DAT\r\n"
      "@GLFILES the ledger\r\n"
      "  GLMST%0.D%1\r\n"
      "\t!TEMP.*   a remark\r\n"
      "\r\n"
      "LOST.DAT\r\n"
      "@EMPTY\n"
      "@odd\n"
      "A%%%X%9B%\n"
      "%0%0\x1A"
      "\nAFTER.END");
  // For ODD, %0%0 makes ABCDEFGABCDEFG, cut to the 12 characters of a DOS name, and %9 takes the
  // tenth argument.
  const std::pair<const char*, const char*> cases[] = {
      {"", "TOP.DAT "},
      {"glfiles/01,xx", "GLMST01.DXX [TEMP.*] "},
      {"DATA\\GLFILES", "GLMST.D [TEMP.*] "},
      {"ODD/ABCDEFG,,,,,,,,,9,10", "A%X9B ABCDEFGABCDE "},
      {"EMPTY", ""},
      {"GL", "no group"},
  };
  for (auto [word, expected] : cases) EXPECT_EQ(patterns(list, word), expected) << word;
}

TEST(ListFile, TakesGroupWordsApart) {
  const auto references = parse_group_references(" c:\\qta\\data\\gl/01,,a\\b  AR ");
  ASSERT_EQ(references.size(), 2U);
  EXPECT_EQ(references[0].drive, 'C');
  EXPECT_EQ(references[0].directory, "\\QTA\\DATA\\");
  EXPECT_EQ(references[0].group, "GL");
  EXPECT_EQ(references[0].arguments, (std::vector<std::string>{"01", "", "A\\B"}));
  EXPECT_FALSE(references[1].drive);
  EXPECT_EQ(references[1].group, "AR");
}

}  // namespace
}  // namespace qta::archive
