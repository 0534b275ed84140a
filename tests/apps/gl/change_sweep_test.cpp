#include "tests/suite/change_sweep.h"

#include "tests/apps/gl/ledger_test.h"

// Each change of the ledger is stopped at each of its writes in turn, by a kill and by a power cut.

namespace qta::test {
namespace {

struct LedgerChange {
  const char* name;
  std::function<void(Script&)> keys;
  const char* company = "01";
  // For a dialogue of several changes: the books between them are whole.
  bool several = false;
  // Another directory that the change writes.
  const char* also = nullptr;
  // A work file that the program makes anew each time.
  const char* scratch = nullptr;
};

bool books_are_whole(const Home& home) { return Books(home).faults().empty(); }

void PrintTo(const LedgerChange& change, std::ostream* stream) { *stream << change.name; }

const LedgerChange changes[] = {
    {"EntryLine",
     [](Script& script) {
       start_function(script, "E")
           .type("{Enter}{Enter}{Enter}{Enter}{Enter}1" + line("A", 61000, "10"))
           .hang_up();
     }},
    {"DeletionOfABalancedPair",
     [](Script& script) {
       start_function(script, "X").type("{Enter}{Enter}2{Enter}{Enter}{Enter}");
       script.type("630{Enter}Y{Enter}{Enter}630{Enter}{Esc}C{Enter}");
       script.type("101{Enter}{Enter}Y{Enter}{Esc}N{Enter}{F10}{Enter}").hang_up();
     },
     "01", true},
    {"RepeatingLinesEditedAndRemoved",
     [](Script& script) {
       start_function(script, "Z")
           .type("{Enter}{Enter}610{Enter}E{Enter}{Enter}1250{F10}{Enter}{F10}{Enter}");
       script.type(
           "101{Enter}E{Enter}{Enter}-1250{F10}{Enter}630{Enter}D{Enter}{Enter}630{Enter}S{Enter}{Enter}");
       script.type("800{Enter}E{Enter}D{Enter}{Enter}225{Enter}D{Enter}{Enter}{F10}").hang_up();
     },
     "01", true},
    {"SummaryJournalTransfer",
     [](Script& script) {
       start_function(script, "S")
           .type("{Enter}{Enter}{Enter}")
           .see("FILE CREATED")
           .type("{Enter}")
           .hang_up();
     },
     "01", true, "C/QTA/01APDATA", "C/QTA/01GLDATA/GL06APX.D01"},
    {"Consolidation",
     [](Script& script) { start_function(script, "J", "02").type("{Enter}Y{Enter}").hang_up(); }, "02"},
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
      how,
      change.also ? std::vector<std::string>{std::string("C/QTA/") + change.company + "GLDATA", change.also}
                  : std::vector<std::string>{std::string("C/QTA/") + change.company + "GLDATA"},
      change.several ? books_are_whole : std::function<bool(const Home&)>{},
      change.scratch ? std::vector<std::string>{change.scratch} : std::vector<std::string>{});
  EXPECT_GT(writes, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, LedgerChangeSweep,
                         testing::Combine(testing::ValuesIn(changes),
                                          testing::Values(Stopping::kill, Stopping::power_cut)));

}  // namespace
}  // namespace qta::test
