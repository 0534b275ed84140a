/*
 * Checks the ledger's rules for posting, adjusting, closing and querying on records built in
 * memory, with no station or script. Most tests run through a table whose rows hold the input and
 * the expected result. The options that several of them need come from one helper, which sets a
 * year of 12 periods and a generation about to wrap.
 */
#include <gtest/gtest.h>

#include "apps/gl/account_input.h"
#include "apps/gl/closing_rules.h"
#include "apps/gl/entry_rules.h"
#include "apps/gl/query_rules.h"

namespace qta::gl {
namespace {

// Which figures an amount of 1 reached: this year's 13, last year's 13, then activity, non-current,
// adjustments.
std::string reached(const GlMasterRecord& account) {
  std::string marks;
  // Compares with exactly 1, so a figure that was posted twice holds 2 and shows as a dot, just
  // like one that was missed.
  const auto mark = [&](double figure) { marks += figure == 1 ? 'x' : '.'; };
  for (const PeriodFigures* year : {&account.this_year, &account.last_year}) {
    for (int period = 1; period <= 13; ++period) mark((*year)[period]);
    marks += ' ';
  }
  for (double figure : {account.current_activity, account.noncurrent_activity, account.prior_adjustments})
    mark(figure);
  return marks;
}

// An adjustment to a balance sheet account carries forward. With period 6 current, one for period
// 4 of last year reaches last year's 4 and 5, then places 6 to 12 of this_year, which still hold
// last year, then 1 to 5. An income account takes it in its own period alone, and the result is
// true when retained earnings must take it too.
TEST(Posting, EachSourceReachesItsFigures) {
  constexpr bool balance_sheet = true, income = false, last_year = true, this_year = false;
  const struct {
    std::string sources;
    bool on_balance_sheet, earlier_year;
    int period;
    std::string figures;
    bool retained_earnings;
  } cases[] = {
      {"1234567", income, this_year, 6, "............. ............. x..", false},
      {"BN", balance_sheet, this_year, 6, "............. ............. .x.", false},
      {"0", income, this_year, 3, "..x.......... ............. ...", false},
      {"0", balance_sheet, last_year, 12, "............. ...........x. ...", false},
      {"9", balance_sheet, this_year, 3, "..xxx........ ............. ..x", false},
      {"9", balance_sheet, last_year, 10, "xxxxx....xxx. ............. ..x", false},
      {"9", balance_sheet, last_year, 4, "xxxxxxxxxxxx. ...xx........ ..x", false},
      {"9", income, this_year, 3, "..x.......... ............. ..x", false},
      {"9", income, last_year, 10, ".........x... ............. ...", true},
      {"9", income, last_year, 4, "............. ...x......... ...", true},
  };
  for (const auto& each : cases) {
    for (char source_code : each.sources) {
      // A new account for each source code, since the marks are meaningful only if all figures
      // start at zero.
      GlMasterRecord account;
      const PriorPeriod when{each.period, each.earlier_year, 6, 12};
      EXPECT_EQ(post_entry(account, each.on_balance_sheet, source_code, 1, when), each.retained_earnings);
      EXPECT_EQ(reached(account), each.figures) << source_code << " in " << each.period;
    }
  }
  // Code 8 has no posting rule, so it must throw rather than leave an amount unposted.
  GlMasterRecord account;
  EXPECT_THROW(static_cast<void>(post_entry(account, true, '8', 1, {})), RuntimeError);
}

// PriorPeriod holds the period, whether it is last year's, the current period and the periods in a
// year. Under code 9 this year is open below the current period and last year above it. A range of
// one period is named by itself, as 01 when period 2 is current.
TEST(EntryRules, NameThePeriodsThatMayBeAdjusted) {
  const struct {
    char source_code;
    PriorPeriod when;
    std::string objection;
  } cases[] = {
      {'9', {5, false, 6, 12}, ""},
      {'9', {6, false, 6, 12}, "cannot be equal to current fiscal period."},
      {'9', {7, false, 6, 12}, "must be between 01 and 05."},
      {'9', {0, false, 2, 12}, "must be 01."},
      {'9', {12, true, 6, 12}, ""},
      {'9', {6, true, 6, 12}, "must be between 07 and 12."},
      {'9', {3, true, 12, 12}, "must be 12."},
      {'0', {13, true, 6, 12}, "must be between 01 and 12."},
  };
  for (const auto& [source_code, when, objection] : cases) {
    EXPECT_EQ(objection_to_period(source_code, when).value_or(""),
              objection.empty() ? "" : "Invalid entry.  Period number " + objection);
  }
  // The padding of the stored reference is ignored, so 41 gives 42; a reference that is not a
  // number starts again at 1.
  EXPECT_EQ(next_reference("41      "), "42");
  EXPECT_EQ(next_reference("A100"), "1");
}

GlOptionsRecord options_in(const char* period, char closing_period = 'N') {
  GlOptionsRecord options{
      .gl_generation = Text<2>("99"), .current_period = Text<2>(period), .periods_in_year = Text<2>("12")};
  options.closing_period = closing_period;
  // Thirteen ends are filled although the year has 12 periods; the thirteenth repeats month 12, as
  // there is no month 13.
  for (int month = 1; month <= 13; ++month)
    options.period_ends[month - 1] = two_digits(std::min(month, 12)) + "/28";
  options.control_accounts[0] = "10000";
  options.control_accounts[2] = "40000";
  options.control_accounts[6] = "99999";
  options.control_accounts[7] = "32000";
  return options;
}

// 101 is completed to 10100. 1000 lies below the lowest account, 10000, and with two zeros added
// would be 100000, above the highest, 99999.
TEST(EntryRules, CompleteAnAccountNumber) {
  const std::pair<double, std::string> cases[] = {
      {10100, " 10100"}, {101, " 10100"}, {1000, ""}, {101000, ""}, {12, ""}};
  for (const auto& [number, key] : cases)
    EXPECT_EQ(account_key_for(number, options_in("06"), 5).value_or(""), key);
}

// Generation 99 wraps to 00 at each close. The fiscal year stays blank until the last period
// closes, and that is 13 instead of 12 when a closing period is kept.
TEST(ClosingRules, AdvanceThePeriodGenerationAndYear) {
  const auto after = [](const GlOptionsRecord& options) {
    const GlOptionsRecord next = options_after_close(options, "12/31/99");
    return next.current_period.str() + " " + next.gl_generation.str() + " " + next.fiscal_year.str();
  };
  EXPECT_EQ(after(options_in("11")), "12 00   ");
  EXPECT_EQ(after(options_in("12")), "01 00 00");
  EXPECT_EQ(after(options_in("12", 'Y')), "13 00   ");
  EXPECT_EQ(after(options_in("13", 'Y')), "01 00 00");
  EXPECT_FALSE(generates_repeating_entries(options_in("12", 'Y')));
  EXPECT_TRUE(generates_repeating_entries(options_in("13", 'Y')));
}

TEST(QueryRules, OpenEachSpanWithItsBalance) {
  GlMasterRecord account;
  account.balance = 1000;
  account.year_end_balance = 300;
  account.prior_adjustments = 5;
  for (int period = 1; period <= 5; ++period) account.this_year[period] = period * 10;
  using enum Span::Kind;
  // 10100 from period 3 opens with the figure of period 2, which is 20, and from period 1 with the
  // year-end 300. 32000 opens the year with 1000 less the 7 passed in, 993. Income account 40010
  // works back from its balance: 1000 - 40 - 50 + 5 = 915.
  const struct {
    int number;
    Span span;
    double opening;
  } cases[] = {
      {10100, {current_period, 6}, 1000}, {10100, {year_to_date, 6}, 300}, {32000, {year_to_date, 6}, 993},
      {40010, {year_to_date, 6}, 0},      {10100, {range, 6, 3, 3}, 20},   {10100, {range, 6, 1, 3}, 300},
      {40010, {range, 6, 4, 5}, 915},
  };
  for (const auto& [number, span, opening] : cases) {
    account.account_key = account_key_of(number);
    EXPECT_EQ(opening_balance(account, span, options_in("06"), 7), opening) << number;
  }
}

}  // namespace
}  // namespace qta::gl
