#include "tests/suite/change_sweep.h"

#include "tests/apps/po/purchasing_test.h"

// Each change that the purchase-order options program makes is stopped at each of its writes in turn, by a
// kill and by a power cut.

namespace qta::test {
namespace {

const DialogueChange changes[] = {
    // The module options and the defaults, written together once the defaults are accepted.
    {"ModuleOptionsAndDefaults",
     [](Script& script) {
       start_item(script, "O")
           .type("O")
           .see("PURCHASE ORDER MODULE OPTIONS")
           .type("N{Enter}secret{F10}{Enter}")
           .see("DEFAULT VALUES")
           .type("N{Enter}Y{Esc}Duty{F10}{Enter}")
           .see("Program Options")
           .hang_up();
     },
     {"C/QTA/01PODATA"}},
    {"PrinterAssignments",
     [](Script& script) {
       start_item(script, "O").type("PN{Enter}2{F10}{Enter}").see("Program Options").hang_up();
     },
     {"C/QTA"},
     {},
     {},
     add_second_printer},
};

class PoOptionsChangeSweep : public testing::TestWithParam<std::tuple<DialogueChange, Stopping>> {};

TEST_P(PoOptionsChangeSweep, LeavesTheFilesAsBeforeOrAfterTheChange) {
  const auto& [change, how] = GetParam();
  const int writes = sweep_dialogue(change, how);
  EXPECT_GT(writes, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, PoOptionsChangeSweep,
                         testing::Combine(testing::ValuesIn(changes),
                                          testing::Values(Stopping::kill, Stopping::power_cut)));

}  // namespace
}  // namespace qta::test
