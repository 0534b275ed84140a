#include "tests/suite/change_sweep.h"

#include "tests/apps/gl/ledger_test.h"

// Each change of the ledger is stopped at each of its writes in turn, by a kill and by a power cut.

namespace qta::test {
namespace {

struct LedgerChange {
  const char* name;
  std::function<void(Script&)> keys;
};

void PrintTo(const LedgerChange& change, std::ostream* stream) { *stream << change.name; }

const LedgerChange changes[] = {
    {"EntryLine",
     [](Script& script) {
       start_function(script, "E")
           .type("{Enter}{Enter}{Enter}{Enter}{Enter}1" + line("A", 61000, "10"))
           .hang_up();
     }},
};

class LedgerChangeSweep : public testing::TestWithParam<std::tuple<LedgerChange, Stopping>> {};

TEST_P(LedgerChangeSweep, LeavesTheBooksAsBeforeOrAfterTheChange) {
  const auto& [change, how] = GetParam();
  const int writes = sweep_every_write(
      [&](TestStation& station) {
        change.keys(station.script());
        station.script().tolerate_any_course();
        run_suite(station);
      },
      how, {"C/QTA/01GLDATA"});
  EXPECT_GT(writes, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, LedgerChangeSweep,
                         testing::Combine(testing::ValuesIn(changes),
                                          testing::Values(Stopping::kill, Stopping::power_cut)));

}  // namespace
}  // namespace qta::test
