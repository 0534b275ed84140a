#include "tests/suite/change_sweep.h"

#include "tests/suite/suite_test.h"

// Each change that the receivables options program makes is stopped at each of its writes in turn, by a
// kill and by a power cut.

namespace qta::test {
namespace {

const DialogueChange changes[] = {
    // The options record with the six dunning records that the extended messages add.
    {"OptionsWithDunningMessages",
     [](Script& script) {
       sign_on(script)
           .type("RMO")
           .see("Program Options")
           .type("ON{Enter}{Enter}clerk{Enter}{Down*26}Y{F10}{Enter}")
           .see("Period 1 Dunning Message")
           .type("Pay now{F10}{Enter}")
           .see("Payment Terms")
           .type("{Enter}")
           .see("Program Options")
           .hang_up();
     },
     {"C/QTA/01ARDATA"}},
    {"PrinterAssignments",
     [](Script& script) {
       sign_on(script)
           .type("RMO")
           .see("Program Options")
           .type("PN{Enter}{Enter}2{F10}{Enter}")
           .see("Program Options")
           .hang_up();
     },
     {"C/QTA"},
     {},
     {},
     add_second_printer},
};

class ArOptionsChangeSweep : public testing::TestWithParam<std::tuple<DialogueChange, Stopping>> {};

TEST_P(ArOptionsChangeSweep, LeavesTheFilesAsBeforeOrAfterTheChange) {
  const auto& [change, how] = GetParam();
  const int writes = sweep_dialogue(change, how);
  EXPECT_GT(writes, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, ArOptionsChangeSweep,
                         testing::Combine(testing::ValuesIn(changes),
                                          testing::Values(Stopping::kill, Stopping::power_cut)));

}  // namespace
}  // namespace qta::test
