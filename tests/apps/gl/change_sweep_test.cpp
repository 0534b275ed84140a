/*
 * Holds a table of scripted ledger changes and hands each to sweep_dialogue() with each way of
 * stopping. An entry names the change, plays its keys up to hang_up() and lists the data
 * directories concerned; some add a check of the books or a file of their own.
 */
#include "tests/suite/change_sweep.h"

#include "tests/apps/gl/ledger_test.h"

// Each change of the ledger is stopped at each of its writes in turn, by a kill and by a power cut.

namespace qta::test {
namespace {

// Reads the books afresh from disk, so it judges what a stopped program left behind.
bool books_are_whole(const Home& home) { return Books(home).faults().empty(); }

const DialogueChange changes[] = {
    {"EntryLine",
     [](Script& script) {
       start_function(script, "E")
           .type("{Enter}{Enter}{Enter}{Enter}{Enter}1" + line("A", 61000, "10"))
           .hang_up();
     },
     {"C/QTA/01GLDATA"}},
    {"DeletionOfABalancedPair",
     [](Script& script) {
       // Both halves of the pair, on accounts 630 and 101, are removed in one dialogue, so the
       // ledger balances before and after it.
       start_function(script, "X").type("{Enter}{Enter}2{Enter}{Enter}{Enter}");
       script.type("630{Enter}Y{Enter}{Enter}630{Enter}{Esc}C{Enter}");
       script.type("101{Enter}{Enter}Y{Enter}{Esc}N{Enter}{F10}{Enter}").hang_up();
     },
     {"C/QTA/01GLDATA"},
     books_are_whole},
    {"RepeatingLinesEditedAndRemoved",
     [](Script& script) {
       // The 1250 typed for account 610 is matched by the -1250 for account 101 below.
       start_function(script, "Z")
           .type("{Enter}{Enter}610{Enter}E{Enter}{Enter}1250{F10}{Enter}{F10}{Enter}");
       script.type(
           "101{Enter}E{Enter}{Enter}-1250{F10}{Enter}630{Enter}D{Enter}{Enter}630{Enter}S{Enter}{Enter}");
       script.type("800{Enter}E{Enter}D{Enter}{Enter}225{Enter}D{Enter}{Enter}{F10}").hang_up();
     },
     {"C/QTA/01GLDATA"},
     books_are_whole},
    {"SummaryJournalTransfer",
     [](Script& script) {
       // This change concerns the payables directory as well as the ledger's.
       start_function(script, "S")
           .type("{Enter}{Enter}{Enter}")
           .see("FILE CREATED")
           .type("{Enter}")
           .hang_up();
     },
     {"C/QTA/01GLDATA", "C/QTA/01APDATA"},
     books_are_whole,
     {"C/QTA/01GLDATA/GL06APX.D01"}},
    {"Consolidation",
     [](Script& script) { start_function(script, "J", "02").type("{Enter}Y{Enter}").hang_up(); },
     {"C/QTA/02GLDATA"}},
};

class LedgerChangeSweep : public testing::TestWithParam<std::tuple<DialogueChange, Stopping>> {};

TEST_P(LedgerChangeSweep, LeavesTheBooksAsBeforeOrAfterTheChange) {
  const auto& [change, how] = GetParam();
  const int writes = sweep_dialogue(change, how);
  // Without a single write there would be nothing to stop, and the sweep would pass without having
  // tested anything.
  EXPECT_GT(writes, 0);
}

// Five changes and two ways of stopping make ten tests.
INSTANTIATE_TEST_SUITE_P(Each, LedgerChangeSweep,
                         testing::Combine(testing::ValuesIn(changes),
                                          testing::Values(Stopping::kill, Stopping::power_cut)));

}  // namespace
}  // namespace qta::test
