/*
 * Queues the keys for every lookup first, then fills a table with T01 to T30 and calls EXLOOKUP
 * once for each case. Both loops walk the same array, so the order of the calls must match the
 * order of the keys.
 */
#include "apps/common/expanded_lookup.h"

#include "records/ar_records.h"
#include "tests/suite/program_test.h"

namespace qta::test {
namespace {

using LookupTest = ProgramTest;

TEST_F(LookupTest, PagesThroughThirtyRecordsTwelveAtATime) {
  // A page holds twelve records, so two pages down begin at T25 and a third changes nothing. In
  // the range from T08 to T15 the list opens at T10, yet paging up stops at T08 and End at T15.
  const struct {
    LookupRange range;
    const char* keys;
    const char* seen;
    const char* chosen;
  } cases[] = {
      {{"", "", "\xFF"}, "{End}", "T01 - Tax 1", "T12"},
      {{"", "", "\xFF"}, "{PgUp}", "T12 - Tax 12", "T01"},
      {{"", "", "\xFF"}, "{PgDn}", "T24 - Tax 24", "T13"},
      {{"", "", "\xFF"}, "{PgDn*3}", "T30 - Tax 30", "T25"},
      {{"", "", "\xFF"}, "{PgDn*2}{PgUp}", "T24 - Tax 24", "T13"},
      {{"T05", "", "\xFF"}, "{PgUp}", "T12 - Tax 12", "T01"},
      {{"T10", "T08", "T15"}, "{PgUp}{PgDn}{End}", "T08 - Tax 8", "T15"},
      {{"U", "", "\xFF"}, "", "No selections available.", ""},
  };
  for (const auto& each : cases) script().type(each.keys).see(each.seen).type("{Enter}");
  // Answers the last call below, which follows the cases.
  script().see("T01 - Tax 1").type("{Esc}");

  run_body([&](Runtime& rt) {
    ASSERT_EQ(rt_create(rt, "TAX.D01", ArTaxRecord::layout()), ST_OK);
    const auto taxes = open_table<ArTaxRecord>(rt, "TAX.D01");
    for (int number = 1; number <= 30; ++number) {
      taxes.add({Text<3>("T" + two_digits(number)), {}, Text<20>("Tax " + std::to_string(number))});
    }
    LookupListSpec spec{.columns = {{1, 3}, {10, 20}}, .top_row = 2, .left_column = 52};
    for (const auto& each : cases) {
      const LookupOutcome outcome = EXLOOKUP(rt, taxes, spec, each.range, "TAXES");
      EXPECT_EQ(outcome.chosen ? outcome.chosen->text : "", each.chosen) << each.keys;
      EXPECT_EQ(outcome.result, LookupSpecCheck::fits);
    }
    // Column 52 is the last at which this list fits; at 53 it is too wide.
    ++spec.left_column;
    const LookupOutcome outcome = EXLOOKUP(rt, taxes, spec, {}, "TAXES");
    EXPECT_EQ(outcome.result, LookupSpecCheck::too_wide);
    EXPECT_FALSE(outcome.chosen);
  });
}

}  // namespace
}  // namespace qta::test
