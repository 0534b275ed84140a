#include "tests/suite/change_sweep.h"

#include <algorithm>

#include "apps/po/purge.h"
#include "server/resident_server.h"
#include "tests/apps/po/purchasing_test.h"

// Each change that the purchase-order program makes is stopped at each of its writes in turn, by a kill and
// by a power cut.

namespace qta::test {
namespace {

using LineCounts = std::map<std::string, int>;

std::vector<std::string> sorted(std::vector<std::string> records) {
  std::sort(records.begin(), records.end());
  return records;
}

// Each live record is found once under every key, and nothing else is.
bool keys_match_records(const KeyedPair& pair, int key_count) {
  std::vector<std::string> live;
  for (const auto& [position, record] : live_records(pair)) live.push_back(record);
  live = sorted(live);
  for (int key = 1; key <= key_count; ++key) {
    if (sorted(records_by_key(pair, key)) != live) return false;
  }
  return true;
}

LineCounts lines_by_order(const KeyedPair& lines) {
  LineCounts counts;
  for (const auto& [position, record] : live_records(lines)) ++counts[record.substr(1, 6)];
  return counts;
}

const LineCounts& sample_lines_by_order() {
  static const LineCounts counts = [] {
    const InstalledHome home;
    return lines_by_order(read_keyed_pair(home.path(po_directory + "POLINE.D01")));
  }();
  return counts;
}

// Between two orders of a purge: every order is there with all its lines, or gone with all of them.
bool orders_whole_or_gone(const Home& home) {
  const KeyedPair headers = read_keyed_pair(home.path(po_directory + "POHEADER.D01"));
  const KeyedPair lines = read_keyed_pair(home.path(po_directory + "POLINE.D01"));
  if (!keys_match_records(headers, 3) || !keys_match_records(lines, 3)) return false;
  LineCounts expected;
  for (const auto& [position, record] : live_records(headers)) {
    const std::string number = record.substr(0, 6);
    if (sample_lines_by_order().contains(number)) expected[number] = sample_lines_by_order().at(number);
  }
  return lines_by_order(lines) == expected;
}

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
    // Four orders purged one by one, the fifth left by aborting, which also skips the optimisation.
    {"PurgeOfOrders",
     [](Script& script) {
       start_item(script, "C").see("Review each Purchase Order").type("{Enter}");
       for (const char* order : {"001001", "001002", "001003", "001004"}) script.see(order).type("Y{Enter}");
       finish(script.see("001005").type("{F8}"));
     },
     {"C/QTA/01PODATA"},
     orders_whole_or_gone},
};

class PoChangeSweep : public testing::TestWithParam<std::tuple<DialogueChange, Stopping>> {};

TEST_P(PoChangeSweep, LeavesTheFilesAsBeforeOrAfterTheChange) {
  const auto& [change, how] = GetParam();
  const int writes = sweep_dialogue(change, how);
  EXPECT_GT(writes, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, PoChangeSweep,
                         testing::Combine(testing::ValuesIn(changes),
                                          testing::Values(Stopping::kill, Stopping::power_cut)));

// Without review, the condemned orders go several to a change (two here): a stop leaves each order whole or
// gone, and each change all or none.
class PoPurgeSweep : public testing::TestWithParam<Stopping> {};

TEST_P(PoPurgeSweep, LeavesTheOrdersOfEachChangeAllThereOrAllGone) {
  const auto purge_in_pairs = [](TestStation& station) {
    const ResidentServer server(station);
    Runtime rt(station);
    const po::OrderFiles files(rt, sample_orders);
    try {
      if (!rt_openfiles(rt, {files.headers, files.lines})) {
        static_cast<void>(po::purge_orders(
            files, [](const PoHeaderRecord&) { return po::Verdict::purge; }, 2));
      }
      rt_closeall(rt);
    } catch (const FileError&) {
      // The stopped station's writes fail from the stop on.
    }
  };
  const auto between_changes = [](const Home& home) {
    static const std::string left_after_each_change[] = {"001003 001004 001005 001006 001007 001008",
                                                         "001005 001006 001007 001008"};
    const std::string left = numbers_in<PoHeaderRecord>(home, sample_orders.headers());
    return orders_whole_or_gone(home) &&
           std::find(std::begin(left_after_each_change), std::end(left_after_each_change), left) !=
               std::end(left_after_each_change);
  };
  EXPECT_GT(sweep_every_write(purge_in_pairs, GetParam(), {"C/QTA/01PODATA"}, between_changes), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, PoPurgeSweep, testing::Values(Stopping::kill, Stopping::power_cut));

}  // namespace
}  // namespace qta::test
