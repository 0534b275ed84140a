/*
 * Runs the payroll import on an installed company and reads back the hours and totals records it
 * leaves, along with the printed report. Tests write a transfer file through load(), or use the
 * sample, and compare an employee's slots as short texts. The last test calls the pay rules
 * without a run.
 */
#include "apps/import/payroll_import.h"

#include "apps/import/pay_rules.h"
#include "support/number_picture.h"
#include "tests/apps/import/import_test.h"

namespace qta::test {
namespace {

PayTransferRecord worked(const char* employee, char shift, char type, double hours, char pay_type = 'H') {
  PayTransferRecord record{
      .employee_number = Text<6>(employee), .pay_type = pay_type, .shift = shift, .hours_type = type};
  record.hours = hours;
  return record;
}

class PayrollImportTest : public ImportTest {
 protected:
  // Can be called more than once in a test: each call replaces the transfer file, while the hours
  // already posted stay in home.
  void load(const std::vector<PayTransferRecord>& records, const std::string& keys = "{Enter}{Enter}") {
    write_transfer(home, payroll_transfer, records);
    script().type(keys);
    run_alone(imports::run_payroll_import);
  }

  // "1R 40 400": shift and hours type, hours, pay; up to the first unused slot.
  std::vector<std::string> slots(const std::string& employee) const {
    std::vector<std::string> texts;
    // The key is the employee number and a final digit: 1 for the hours record read here, 0 for
    // the totals record.
    for (const HoursSlot& slot : record_of<HoursRecord>(home, file, employee + "1").slots) {
      // Slots are filled from the front without gaps, so a blank shift ends the list.
      if (slot.shift == ' ') break;
      texts.push_back(std::string{slot.shift, slot.hours_type, ' '} + number_text(slot.hours) + " " +
                      number_text(slot.pay));
    }
    return texts;
  }

  const std::string file = "01PRDATA\\PRTRN.D01";
};

TEST_F(PayrollImportTest, PostsTheSampleIntoNewRecords) {
  start_from_menu("PP3").type("{Enter}{Enter}");
  finish_at_menu();

  // The overtime slot pays 3.5 hours at 10 * 1.5 = 15, which is 52.5. The totals below keep
  // regular time at index 0 and this overtime at index 1.
  EXPECT_THAT(slots("000201"), ElementsAre("1R 40 400", "11 3.5 52.5"));
  EXPECT_THAT(slots("000102"), ElementsAre("2R 8 102"));
  const auto totals = record_of<PayTotalsRecord>(home, file, "0002010");
  EXPECT_EQ(totals.pay[1], 52.5);
  EXPECT_EQ(totals.hours[0], 40);
  EXPECT_EQ(totals.accounts[0].account, " 60010");
  EXPECT_THAT(printed(),
              ContainsRegex("000201  Maria Delgado               1       1       3.5 +... SUCCESSFULLY.*"
                            "transferred....:     3"));
  EXPECT_FALSE(home.exists(payroll_transfer));
}

TEST_F(PayrollImportTest, ALaterRunFindsEachSlotWhereverClosingUpLeftIt) {
  load({worked("000201", '3', 'R', 2)});
  load({worked("000201", '0', 'R', 1), worked("000201", '3', 'R', 2)});
  // The second run adds its 2 hours to the slot the first one made, giving 4 hours at 11. Shift 0
  // is filed as shift 1 and takes the next slot, although its record came first.
  EXPECT_THAT(slots("000201"), ElementsAre("3R 4 44", "1R 1 10"));
}

TEST_F(PayrollImportTest, RefusesRecordsThatHaveNoPlace) {
  // In the order of the messages: an unknown employee, one not paid by the hour, a record whose
  // own pay type is not hourly, an unknown shift, an unknown hours type, hours that are no number,
  // and hours too large.
  load({worked("999999", '1', 'R', 1), worked("000301", '1', 'R', 1), worked("000201", '1', 'R', 1, 'S'),
        worked("000201", '4', 'R', 1), worked("000201", '1', 'V', 1),
        worked("000201", '1', 'R', not_a_number), worked("000201", '1', 'R', 3e6)},
       "{Enter*3}");
  EXPECT_THAT(printed(),
              ContainsRegex("NOT FOUND.*NOT HOURLY.*NOT HOURLY.*TYPE ERROR.*TYPE ERROR.*HOURS ERROR.*"
                            "HOURS ERROR.*NOT transferred:     7"));
  EXPECT_THAT(slots("000201"), IsEmpty());
}

TEST_F(PayrollImportTest, TakesAFileWithABlankHeaderAsRenamed) {
  home.write(payroll_transfer, home.read(payroll_transfer).replace(0, 128, blanks(128)));
  script().see("has been renamed").type("Y{Enter}").see("correct data").type("{Enter}{Enter}");
  run_alone(imports::run_payroll_import);
  EXPECT_THAT(slots("000102"), ElementsAre("2R 8 102"));
}

TEST(PayRules, ShiftsAddTheirDifferentialAndOvertimeMultipliesTheBaseRate) {
  PayrollOptionsRecord options;
  // The first factor is for hours type 1 and the second for type 2. The differentials start at
  // shift 2, so shifts 0 and 1 earn the plain rate.
  options.overtime_factors[0] = 1.5F;
  options.overtime_factors[1] = 2;
  options.shift_differentials[0] = 0.35F;
  options.shift_differentials[1] = 10;
  const struct {
    char kind, shift, type;
    // Kind A adds an amount: 10 + 0.35 = 10.35. Kind P adds a percentage: 7.125 plus 0.35 percent
    // rounds to 7.15. Overtime leaves the shift out, so 10 * 1.5 = 15 on shift 2. Halves of a cent
    // round away from zero: -7.125 gives -7.13.
    double base_rate, hours, rate, pay;
  } cases[] = {
      {'A', '0', 'R', 10, 8, 10, 80},         {'A', '2', 'R', 10, 8, 10.35, 82.80},
      {'P', '3', 'R', 10, 1, 11, 11},         {'P', '2', 'R', 7.125, 3, 7.15, 21.45},
      {'A', '2', '1', 10, 8, 15, 120},        {'P', '3', '2', 7.125, -0.5, 14.25, -7.13},
      {'A', '1', 'R', 2.01, 0.5, 2.01, 1.01},
  };
  for (const auto& row : cases) {
    options.differential_kind = row.kind;
    EmployeeRecord employee;
    // The record holds ten times the hourly rate, 100 for a rate of 10, and pay_for has to scale
    // it back.
    employee.rate = row.base_rate * 10;
    const imports::Pay pay = imports::pay_for(worked("", row.shift, row.type, row.hours), employee, options);
    EXPECT_DOUBLE_EQ(pay.rate, row.rate);
    EXPECT_DOUBLE_EQ(pay.amount, row.pay);
  }
}

}  // namespace
}  // namespace qta::test
